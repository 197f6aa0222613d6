#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/assets/Fields.h"

// Base of the records a server answers with. A subtype lists its public fields in Reflect; an
// answer's JSON keys fill the fields of the same name, other keys are ignored and fields without a
// key keep their defaults. Derive through ServerDataOf<Subtype> so that CreateFromJSON makes the
// subtype.
class ServerData {
public:
    virtual ~ServerData() = default;

    // A new object of this object's type filled from jsonString. Throws ServerDataError when the
    // text is not a JSON object or a value does not fit its field.
    virtual std::shared_ptr<ServerData> CreateFromJSON(const std::string& jsonString) const;

    virtual void Reflect(engine::Fields&) {}

protected:
    // Fills record's reflected fields from the keys of jsonString that name one.
    static void FillFromJSON(ServerData& record, std::string_view jsonString);
};

// Why an answer could not be turned into its record.
class ServerDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class Derived>
class ServerDataOf : public ServerData {
public:
    std::shared_ptr<ServerData> CreateFromJSON(const std::string& jsonString) const override {
        auto record = std::make_shared<Derived>();
        FillFromJSON(*record, jsonString);
        return record;
    }
};
