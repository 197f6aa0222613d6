#pragma once

#include <string>
#include <typeinfo>

namespace PXCore {

// The readable, namespace-qualified name of a type ("PXCore::RoutineRunner").
std::string ReadableTypeName(const std::type_info& type);

}  // namespace PXCore
