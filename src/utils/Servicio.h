// Services that exist for the whole run once start-up has made them.
#pragma once

#include <cassert>

// Reaches an application-wide object that start-up always creates: a missing one is a fault of
// the start-up order, caught loudly in debug builds rather than skipped.
template <class T> T& Servicio(T* objeto) {
    assert(objeto && "service used before start-up created it");
    return *objeto;
}
