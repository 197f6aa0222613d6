/*
 * Shows screens by copying templates under the root canvas and tracking the copies on a stack.
 * SetRootCanvas has to come first, and the first screen has to come from a push, since the replace
 * and pop calls reject an empty stack. Each show creates its copy before touching the stack, so a
 * failure there changes nothing. Screens taken off wait in m_screensToDestory until DoScreenSwap,
 * the last step of every change, hides the previous top and destroys them.
 */
#include "framework/ui/ScreenManager.h"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

ENGINE_REGISTER_COMPONENT(PXUserInterface::ScreenManager, "ScreenManager");

namespace PXUserInterface {

void ScreenManager::SetRootCanvas(engine::Canvas* canvas) {
    if (!canvas) throw std::invalid_argument("ScreenManager: the root canvas must not be null");
    // Screens already on the stack stay under their old canvas; only later copies go under this
    // one.
    m_canvas.Reset(canvas);
    // A canvas without a scaler is accepted here; only GetCanvasRefResolution then throws.
    m_canvasScaler.Reset(canvas->GetComponent<engine::CanvasScaler>());
}

engine::Vector2 ScreenManager::GetCanvasRefResolution() const {
    const engine::CanvasScaler* scaler = m_canvasScaler.Get();
    if (!scaler) throw std::logic_error("ScreenManager: the root canvas has no CanvasScaler");
    return scaler->referenceResolution();
}

engine::Vector2 ScreenManager::GetCanvasResolution() const {
    const engine::Canvas* canvas = m_canvas.Get();
    if (!canvas) throw std::logic_error("ScreenManager: no root canvas has been set");
    return canvas->size();
}

Screen* ScreenManager::GetCurrentScreen() const { return m_screenStack.empty() ? nullptr : m_screenStack.back().Get(); }

// The result belongs to the loaded template: changing it would affect the source of later copies,
// so callers hand it to the push and replace methods to be copied.
Screen& ScreenManager::GetScreenModel(const std::string& path) const {
    const engine::GameObject* screenTemplate = engine::Resources::Load(path);
    if (!screenTemplate) throw std::invalid_argument("ScreenManager: no screen template at \"" + path + "\"");
    Screen* model = screenTemplate->GetComponent<Screen>();
    if (!model) throw std::invalid_argument("ScreenManager: template \"" + path + "\" has no Screen component");
    return *model;
}

Screen* ScreenManager::PushScreen(const std::string& screenDir, bool pushBehind) {
    return PushScreen(GetScreenModel(screenDir), pushBehind);
}

Screen* ScreenManager::PushScreen(const Screen& screen, bool pushBehind) {
    Screen* copy = CreateCopy(screen);
    // Read before the copy goes on the stack, or the copy itself would count as the previous
    // screen and be hidden.
    Screen* prevScreen = GetCurrentScreen();
    m_screenStack.emplace_back(copy);
    // Taking over the covered screen's sibling index puts the copy just behind it. Without a
    // previous screen the copy stays where Instantiate placed it.
    if (pushBehind && prevScreen) copy->transform().SetSiblingIndex(prevScreen->transform().GetSiblingIndex());
    DoScreenSwap(prevScreen);
    return copy;
}

Screen* ScreenManager::ReplaceScreen(const std::string& screenDir, bool pushBehind) {
    return ReplaceScreen(GetScreenModel(screenDir), pushBehind);
}

Screen* ScreenManager::ReplaceScreen(const Screen& screen, bool pushBehind) {
    RequireScreens("ReplaceScreen");
    Screen* copy = CreateCopy(screen);
    // Popping only after CreateCopy has succeeded keeps the current screen in place if copying
    // throws.
    Screen* prevScreen = PopTop();
    if (pushBehind && prevScreen) copy->transform().SetSiblingIndex(prevScreen->transform().GetSiblingIndex());
    m_screensToDestory.emplace_back(prevScreen);
    m_screenStack.emplace_back(copy);
    DoScreenSwap(prevScreen);
    return copy;
}

void ScreenManager::ReplaceScreenAtStackLevel(const std::string& screenDir, int stackLevel) {
    ReplaceScreenAtStackLevel(GetScreenModel(screenDir), stackLevel);
}

// stackLevel is the number of bottom screens to keep. With three screens and level 1, two are
// popped and the copy makes the count 2. A level at or above the count removes nothing, so the
// call acts like a plain push.
Screen* ScreenManager::ReplaceScreenAtStackLevel(const Screen& screen, int stackLevel) {
    if (stackLevel < 0) {
        throw std::invalid_argument("ScreenManager: stack level " + std::to_string(stackLevel) + " is below 0");
    }
    RequireScreens("ReplaceScreenAtStackLevel");
    Screen* copy = CreateCopy(screen);
    // Only the old top needs hiding: a push hides the screen it covers, so those beneath were
    // hidden when they were covered.
    Screen* prevScreen = GetCurrentScreen();
    while (GetScreenStackCount() > stackLevel) m_screensToDestory.emplace_back(PopTop());
    m_screenStack.emplace_back(copy);
    DoScreenSwap(prevScreen);
    return copy;
}

// Level 0 keeps nothing, so the copy ends up as the sole screen. An empty stack throws here too.
Screen* ScreenManager::ReplaceAllScreens(const std::string& screenDir) {
    return ReplaceScreenAtStackLevel(GetScreenModel(screenDir), 0);
}

Screen* ScreenManager::ReplaceAllScreens(const Screen& screen) { return ReplaceScreenAtStackLevel(screen, 0); }

void ScreenManager::PopScreen() {
    RequireScreens("PopScreen");
    Screen* popped = PopTop();
    m_screensToDestory.emplace_back(popped);
    DoScreenSwap(popped);
}

Screen* ScreenManager::CreateCopy(const Screen& screen) {
    engine::Canvas* canvas = m_canvas.Get();
    if (!canvas) throw std::logic_error("ScreenManager: no root canvas to show a screen on; call SetRootCanvas first");
    Screen* copy = engine::Instantiate(screen, &canvas->transform());
    if (!copy) throw std::logic_error("ScreenManager: copying screen '" + screen.name() + "' gave no Screen");
    return copy;
}

void ScreenManager::RequireScreens(const char* operation) const {
    if (m_screenStack.empty()) {
        throw std::logic_error(std::string("ScreenManager: ") + operation + " on an empty screen stack");
    }
}

// The stack must not be empty, which callers ensure with RequireScreens or a count check. The
// result may be null if the Ref no longer leads to a screen.
Screen* ScreenManager::PopTop() {
    Screen* top = m_screenStack.back().Get();
    m_screenStack.pop_back();
    return top;
}

void ScreenManager::DoScreenSwap(Screen* prevScreen) {
    // After a push the previous screen stays on the stack, merely inactive; after a replace or pop
    // it is also in the list destroyed below.
    if (prevScreen) prevScreen->gameObject().SetActive(false);
    for (const engine::Ref<Screen>& screen : m_screensToDestory) {
        if (Screen* doomed = screen.Get()) engine::Destroy(&doomed->gameObject());
    }
    m_screensToDestory.clear();
}

}  // namespace PXUserInterface
