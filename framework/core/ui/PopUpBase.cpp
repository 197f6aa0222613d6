/*
 * Takes a pop-up from template copy to destruction. Placing puts the copy last on the canvas, and
 * opening counts it, looks up its UIAnimator and subscribes it to the back action. Closing runs
 * through the optional outro to FinishClosing, which requests destruction; only OnDestroy lowers
 * the shared count and unsubscribes. A pop-up playing its outro therefore still counts as open.
 */
#include "framework/core/ui/PopUpBase.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "framework/core/services/CoreUI.h"
#include "framework/core/services/Pallix.h"
#include "framework/core/ui/CoreEvents.h"
#include "framework/core/ui/PopUpSounds.h"
#include "framework/core/ui/SystemBackRelay.h"
#include "framework/core/ui/UIAnimator.h"
#include "framework/core/ui/UIEvents.h"

ENGINE_REGISTER_COMPONENT(PXCore::UI::PopUpBase, "PopUpBase");
ENGINE_REGISTER_METHOD(PXCore::UI::PopUpBase, OnClosedPopUpPressed);

namespace PXCore::UI {

namespace {

// Subscribing and unsubscribing both build their handler here, so the one removed has the same
// object and method as the one added.
Events::CoreEvents::BasicDelegate BackHandler(PopUpBase& popup) {
    return Events::CoreEvents::BasicDelegate::Bind(&popup, &PopUpBase::HandleBackPressed);
}

}  // namespace

engine::GameObject* PopUpBase::CopyOfTemplate(const std::string& templatePath) {
    engine::GameObject* popupTemplate = engine::Resources::Load(templatePath);
    if (!popupTemplate) {
        engine::Log::Error("PopUpBase: no pop-up template at \"" + templatePath + "\"");
        return nullptr;
    }
    return engine::Instantiate(*popupTemplate);
}

bool PopUpBase::PlaceOnCanvas(engine::GameObject& model) {
    CoreUI* coreUI = Pallix::Core().coreUI();
    engine::Canvas* canvas = coreUI ? coreUI->GetCanvas() : nullptr;
    if (!canvas) return false;
    // One relay per canvas is enough: a second would send the back notification twice in the same
    // frame.
    if (!canvas->GetComponent<SystemBackRelay>()) canvas->gameObject().AddComponent<SystemBackRelay>();
    model.transform().SetParent(&canvas->transform(), false);
    model.transform().SetAsLastSibling();
    return true;
}

void PopUpBase::Open(PopUpBase& popup, Callback closedCallback) {
    // Sent before counting: when a second pop-up opens, listeners here still read a count of 1,
    // while the UIEvents notice that follows carries 2.
    Events::CoreEvents::SendPopupShown(&popup);
    popup.InitialiseBase(std::move(closedCallback));
}

void PopUpBase::InitialiseBase(Callback closedCallback) {
    m_closedcallback = std::move(closedCallback);
    if (m_isOpen) return;
    m_isOpen = true;
    ++s_popupsActive;
    m_uiAnimator.Reset(GetComponent<UIAnimator>());
    Events::UIEvents::SendPopUpShown(s_popupsActive);
    Events::CoreEvents::SystemBackPressed.Subscribe(BackHandler(*this));
}

void PopUpBase::Close() {
    PlayCloseSound();
    UIAnimator* animator = m_uiAnimator.Get();
    if (animator && animator->HasAnimationStateWithName(ANIM_OUTRO)) {
        // The callback holds a Ref instead of this, because the pop-up may be destroyed before the
        // outro ends.
        animator->PlayAnimation(ANIM_OUTRO, [self = engine::Ref<PopUpBase>(this)] {
            if (PopUpBase* popup = self.Get()) popup->FinishClosing();
        });
        return;
    }
    FinishClosing();
}

void PopUpBase::OnClosedPopUpPressed() { Close(); }

void PopUpBase::HandleBackPressed() {
    // Only open pop-ups subscribe, so a count of 1 means this one. With two open, both handlers
    // see 2 and neither closes.
    if (s_popupsActive == 1 && AllowHardBackButtonPress()) Close();
}

void PopUpBase::OnDestroy() {
    BaseBehaviour::OnDestroy();
    // A copy that never opened (no canvas, or not the requested type) was never counted.
    if (!m_isOpen) return;
    m_isOpen = false;
    // Sent before the count drops: for the last pop-up, listeners here read 1 and the UIEvents
    // notice then carries 0.
    Events::CoreEvents::SendPopupClosed(this);
    --s_popupsActive;
    Events::UIEvents::SendPopUpShown(s_popupsActive);
    Events::CoreEvents::SystemBackPressed.Unsubscribe(BackHandler(*this));
}

void PopUpBase::FinishClosing() {
    // One-shot: a second Close must not report the same closing twice.
    Callback closed = std::move(m_closedcallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. The
    // callback runs before destruction is requested.
    m_closedcallback = nullptr;
    if (closed) closed();
    engine::Destroy(&gameObject());
}

}  // namespace PXCore::UI
