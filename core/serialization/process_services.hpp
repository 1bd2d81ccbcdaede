// The garbage collector and serializer services are static objects in the
// registry's object file. A program that does not serialise anything yet
// (or not from code the linker sees first) calls this from main so that the
// linker keeps that file, and with it both services.
#pragma once

namespace corvane {

void keep_serialization_services() noexcept;

}  // namespace corvane
