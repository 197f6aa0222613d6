/*
 * Keeps the preferences in one process-wide Store and moves them between memory and disk. Open
 * fills the store from the file, the getters and setters work on the map alone, and Save encodes
 * the whole map and replaces the file. The dirty flag links the two sides: changes raise it and
 * only a successful write or a fresh store lowers it. A file that could not be read blocks saving
 * until the store is opened again or closed, whereas a damaged one is moved aside so that saving
 * can go on.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <new>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsCodec.h"
#include "engine/prefs/PrefsFiles.h"
#include "engine/prefs/PrefsValues.h"
#include "engine/prefs/Utf8.h"

namespace engine {
namespace {

using prefs::PrefsMap;
using prefs::PrefsValue;

struct Store {
    PrefsMap values;
    // Empty while the store lives in memory only.
    std::filesystem::path file;
    // True while memory holds something the file does not; Save skips the disk when it is false.
    bool dirty = false;
    // Set when the file exists but could not be read: saving would destroy values never loaded.
    std::string unreadable;
    // Why the last save failed, empty after a save that worked; a failure is logged only when
    // its reason differs from the one before it.
    std::string saveFailure;
};

// One instance, built on first use, so the setters and getters work even before Open.
Store& TheStore() {
    static Store store;
    return store;
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Floats compare by bits so that writing -0.0 over 0.0 is a change.
bool SameValue(const PrefsValue& a, const PrefsValue& b) {
    if (const auto* left = std::get_if<float>(&a)) {
        const auto* right = std::get_if<float>(&b);
        return right != nullptr && std::bit_cast<std::uint32_t>(*left) == std::bit_cast<std::uint32_t>(*right);
    }
    // Variants of different kinds compare unequal, so putting an int over a string counts as a
    // change.
    return a == b;
}

bool AcceptKey(std::string_view key) {
    if (prefs::IsValidUtf8(key)) {
        return true;
    }
    Log::Warning("PlayerPrefs: refused a key that is not valid UTF-8");
    return false;
}

// Marks the store dirty only for a new key or a different value: setting an int to 5 twice leaves
// a single change to save.
void Put(std::string_view key, PrefsValue value) {
    Store& store = TheStore();
    const auto found = store.values.find(key);
    if (found == store.values.end()) {
        store.values.emplace(std::string(key), std::move(value));
        store.dirty = true;
    } else if (!SameValue(found->second, value)) {
        found->second = std::move(value);
        store.dirty = true;
    }
}

// Null both for an absent key and for a value of another kind, which is how the getters come to
// their default. The pointer leads into the map, so it must be used before the entry is changed or
// removed.
template <typename T>
const T* Find(std::string_view key) {
    const Store& store = TheStore();
    const auto found = store.values.find(key);
    return found == store.values.end() ? nullptr : std::get_if<T>(&found->second);
}

std::int64_t UnixSecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& dataDir) {
    // Starts from a blank store, so no value, unsaved change or read failure of an earlier file
    // carries over to this one.
    Close();
    Store& store = TheStore();
    store.file = dataDir / "prefs.json";
    const std::string path = store.file.string();
    prefs::RemoveLeftoverTemporaries(store.file);

    std::string damage;
    // Running out of memory while reading or decoding says nothing about the file's contents, so
    // it is handled as unreadable and not as damage: the file stays where it is.
    try {
        prefs::FileContents contents = prefs::ReadWholeFile(store.file);
        if (contents.missing) {
            Log::Info("PlayerPrefs: no " + path + " yet, starting empty");
            return;
        }
        if (!contents.error.empty()) {
            // This text doubles as the flag that makes Save refuse to write.
            store.unreadable = contents.error;
            Log::Error("PlayerPrefs: cannot read " + path + ": " + contents.error +
                       "; starting empty and leaving the file untouched");
            return;
        }
        // Contents refused by the reader and contents that fail to decode both end up as damage
        // and go on to be moved aside; only a clean decode returns here.
        if (!contents.refused.empty()) {
            damage = contents.refused;
        } else if (prefs::DecodedPrefs decoded = prefs::DecodePrefs(contents.bytes); decoded.error.empty()) {
            store.values = std::move(decoded.values);
            return;
        } else {
            damage = decoded.error;
        }
    } catch (const std::bad_alloc&) {
        store.values.clear();
        store.unreadable = "not enough memory to read it";
        Log::Error("PlayerPrefs: cannot read " + path + ": " + store.unreadable +
                   "; starting empty and leaving the file untouched");
        return;
    }
    const prefs::MovedAside moved = prefs::MoveAside(store.file, UnixSecondsNow());
    if (moved.error.empty()) {
        Log::Error("PlayerPrefs: " + path + " is damaged (" + damage + "); moved it to " + moved.movedTo.string() +
                   " and starting empty");
        // The next save puts a valid file in its place even if nothing is set meanwhile.
        store.dirty = true;
    } else {
        Log::Error("PlayerPrefs: " + path + " is damaged (" + damage + ") and could not be moved aside (" +
                   moved.error + "); starting empty");
    }
}

// Assigning a fresh Store resets the path, the dirty flag and both failure texts along with the
// values, so no field can be forgotten.
void PlayerPrefs::Close() { TheStore() = Store{}; }

std::filesystem::path PlayerPrefs::FilePath() { return TheStore().file; }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    const auto* value = Find<std::int32_t>(key);
    return value != nullptr ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const auto* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    // The key is checked first because the warning about the value quotes it, and by then it is
    // known to be valid UTF-8.
    if (!AcceptKey(key)) {
        return;
    }
    if (!prefs::IsValidUtf8(value)) {
        Log::Warning("PlayerPrefs: refused the string for key " + Quoted(key) + ": not valid UTF-8");
        return;
    }
    Put(key, std::string(value));
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    if (AcceptKey(key)) {
        Put(key, value);
    }
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (!AcceptKey(key)) {
        return;
    }
    if (!std::isfinite(value)) {
        Log::Warning("PlayerPrefs: refused the float for key " + Quoted(key) + ": not a finite number");
        return;
    }
    Put(key, value);
}

// True for a value of any kind, so a getter of another kind can still return its default for a key
// that exists.
bool PlayerPrefs::HasKey(std::string_view key) {
    const Store& store = TheStore();
    return store.values.find(key) != store.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    const auto found = store.values.find(key);
    // Deleting an absent key leaves the dirty flag alone and so causes no write.
    if (found != store.values.end()) {
        store.values.erase(found);
        store.dirty = true;
    }
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    if (!store.values.empty()) {
        store.values.clear();
        store.dirty = true;
    }
}

// Settles the cases in order: a store in memory only succeeds at once, an unreadable file fails,
// an unchanged store succeeds without a write, and only then is the file written. `what` is the
// wording for the log, while `reason` is the short text that is compared and kept for SaveFailure.
bool PlayerPrefs::Save() {
    Store& store = TheStore();
    if (store.file.empty()) {
        return true;
    }
    std::string what;
    std::string reason;
    // Tested before the dirty flag, so Save reports the failure even when no value has changed.
    if (!store.unreadable.empty()) {
        reason = store.file.filename().string() + " could not be read (" + store.unreadable + ")";
        what = "it could not be read when opened (" + store.unreadable + ")";
    } else if (!store.dirty) {
        return true;
    } else if (auto failure = prefs::WriteFileAtomically(store.file, prefs::EncodePrefs(store.values))) {
        what = std::move(failure->what);
        reason = std::move(failure->reason);
    } else {
        // Cleared only after the write has worked; after a failure the flag stays set and the next
        // Save tries again.
        store.dirty = false;
        // Forgetting the old reason means that the same failure, if it returns after a good save,
        // is logged again.
        store.saveFailure.clear();
        return true;
    }
    // A full disk fails every save the same way: one line for it, another only when that changes.
    if (reason != store.saveFailure) {
        Log::Error("PlayerPrefs: cannot save " + store.file.string() + ": " + what);
    }
    // Stored even when nothing was logged, so SaveFailure speaks of the latest attempt.
    store.saveFailure = std::move(reason);
    return false;
}

std::string PlayerPrefs::SaveFailure() { return TheStore().saveFailure; }

}  // namespace engine
