#pragma once

// Components need the full game object to answer GetComponent and friends.
#include "engine/scene/GameObject.h"
