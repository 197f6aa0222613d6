/*
 * Keeps the shared flag in a function-local static, made on first use.
 */
#include "framework/core/singleton/ApplicationQuitting.h"

namespace PXCore {

ApplicationQuitting& ApplicationQuitting::Process() {
    static ApplicationQuitting flag;
    return flag;
}

}  // namespace PXCore
