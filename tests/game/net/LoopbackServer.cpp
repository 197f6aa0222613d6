// The engine tests' one-shot loopback server, built into this binary too.
#include "engine/net/LocalHttpServer.cpp"
