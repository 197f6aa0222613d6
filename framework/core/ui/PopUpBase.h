#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/assets/Instantiate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/core/singleton/BaseBehaviour.h"

namespace PXCore::UI {

class UIAnimator;

// Base of every pop-up window: made from a template, placed on top of the core UI's canvas,
// counted while open and closed with a sound, an "Outro" animation and a callback.
class PopUpBase : public Utils::BaseBehaviour {
public:
    using Callback = std::function<void()>;

    static constexpr const char* ANIM_INTRO = "Intro";
    static constexpr const char* ANIM_OUTRO = "Outro";

    // Copies the template at `templatePath` and initialises the copy; null when there is no such
    // template, no canvas, or no T on the copy.
    template <class T>
    static T* ShowPopup(const std::string& templatePath, Callback closedCallback = {}) {
        return InitialisePopup<T>(CopyOfTemplate(templatePath), std::move(closedCallback));
    }
    template <class T>
    static T* ShowPopup(const engine::GameObject& templateObject, Callback closedCallback = {}) {
        return InitialisePopup<T>(engine::Instantiate(templateObject), std::move(closedCallback));
    }

    // Moves `model` to the top of the core UI's canvas, keeping its local layout, and opens its T.
    // Without a canvas, or without a T on `model`, returns null and leaves `model` where it is,
    // uncounted.
    template <class T>
    static T* InitialisePopup(engine::GameObject* model, Callback closedCallback = {}) {
        static_assert(std::is_base_of_v<PopUpBase, T>, "pop-ups derive from PopUpBase");
        T* popup = model ? model->GetComponent<T>() : nullptr;
        if (!popup || !PlaceOnCanvas(*model)) return nullptr;
        Open(*popup, std::move(closedCallback));
        return popup;
    }

    // Counts the pop-up as open and listens to the back action. Opening it again only replaces
    // the callback: one pop-up is counted once.
    void InitialiseBase(Callback closedCallback);

    // Plays the close sound, then the "Outro" state when there is one and closes when it ends;
    // otherwise calls the closed callback and destroys the pop-up at once.
    void Close();
    void OnClosedPopUpPressed();

    static bool IsTherePopupActive() { return s_popupsActive > 0; }
    static int NumPopupsActive() { return s_popupsActive; }

    // Closes the pop-up on the back action, but only when it is the one pop-up open.
    void HandleBackPressed();

    void OnDestroy() override;
    virtual bool AllowHardBackButtonPress() { return true; }

private:
    static engine::GameObject* CopyOfTemplate(const std::string& templatePath);
    // False, with `model` left where it is, when there is no canvas.
    static bool PlaceOnCanvas(engine::GameObject& model);
    static void Open(PopUpBase& popup, Callback closedCallback);
    void FinishClosing();

    static inline int s_popupsActive = 0;

    Callback m_closedcallback;
    engine::Ref<UIAnimator> m_uiAnimator;
    bool m_isOpen = false;
};

}  // namespace PXCore::UI
