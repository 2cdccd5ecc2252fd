/*
 * Makes the headless implementation the default application service.
 */
#include "engine/platform/HeadlessApplication.h"

namespace wisp {

std::unique_ptr<Application> Application::CreateDefault() { return std::make_unique<HeadlessApplication>(); }

} // namespace wisp
