/*
 * Gives saved lists and dictionaries their JSON form through to_json and from_json overloads that
 * nlohmann::json finds by argument-dependent lookup. A dictionary becomes two parallel lists,
 * since a JSON object can only have string keys: {1:5, 2:7} is written as
 * {"key":[1,2],"value":[5,7]}.
 */
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/RecordSerializer.h"

namespace PXCore::SaveData {

// The record a saved list is written as: {"savedList":[...]}.
template <engine::RecordElement T>
struct ListSaveHolder {
    std::vector<T> savedList;
};

// The record a saved dictionary is written as: {"key":[...],"value":[...]}, index by index.
template <engine::RecordElement K, engine::RecordElement V>
struct TemplateDictionary {
    std::vector<K> key;
    std::vector<V> value;
};

template <engine::RecordElement T>
void to_json(nlohmann::json& json, const ListSaveHolder<T>& record) {
    json = nlohmann::json{{"savedList", record.savedList}};
}

template <engine::RecordElement T>
void from_json(const nlohmann::json& json, ListSaveHolder<T>& record) {
    // at() throws when the field is absent, so an object without savedList is an error and not an
    // empty list.
    record.savedList = engine::RecordSerializer::ReadList<T>(json.at("savedList"));
}

template <engine::RecordElement K, engine::RecordElement V>
void to_json(nlohmann::json& json, const TemplateDictionary<K, V>& record) {
    json = nlohmann::json{{"key", record.key}, {"value", record.value}};
}

template <engine::RecordElement K, engine::RecordElement V>
void from_json(const nlohmann::json& json, TemplateDictionary<K, V>& record) {
    record.key = engine::RecordSerializer::ReadList<K>(json.at("key"));
    record.value = engine::RecordSerializer::ReadList<V>(json.at("value"));
}

}  // namespace PXCore::SaveData
