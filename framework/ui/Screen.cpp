#include "framework/ui/Screen.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/ui/ScreenManager.h"

ENGINE_REGISTER_COMPONENT(PXUserInterface::Screen, "Screen");
ENGINE_REGISTER_METHOD(PXUserInterface::Screen, OnBackPressed);
ENGINE_REGISTER_METHOD(PXUserInterface::Screen, OnBlackClicked);

namespace PXUserInterface {

namespace {

void PopCurrentScreen() {
    // While the application quits the manager may already be gone.
    if (ScreenManager* manager = ScreenManager::Instance()) manager->PopScreen();
}

}  // namespace

void Screen::OnBackPressed() { PopCurrentScreen(); }

void Screen::OnBlackClicked() { PopCurrentScreen(); }

}  // namespace PXUserInterface
