/*
 * Records the order in which a behaviour's hooks run and lets a test run code of its own inside
 * some of them. The journal is static and outlives the recorders, so a test has to clear it before
 * relying on its contents.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"

// Writes "<label>:<Hook>" for every hook it receives into one shared journal.
class HookRecorder : public engine::Behaviour {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    std::string label = "?";
    // Called after the hook's own entry is written, so whatever the callback causes is journalled
    // behind it.
    std::function<void()> onUpdate;
    std::function<void()> onStart;
    // On an active object Awake runs inside AddComponent, before this can be set; add the recorder
    // while the object is inactive.
    std::function<void()> onAwake;

    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart();
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Reflect(engine::Fields& f) override { f("label", label); }

private:
    void Note(const char* hook) { Journal().push_back(label + ":" + hook); }
};
