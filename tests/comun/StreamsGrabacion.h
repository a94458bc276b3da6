// Test helpers: the bytes of a save writing stream, and a reading stream over bytes.
#pragma once

#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "comun/FicheroMemoria.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// What a writing stream holds so far.
inline std::vector<uint8_t> BytesEscritos(const StreamGrabacionEscritura& w) {
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

// The bytes of a part that saves itself through Serializa(1, stream).
template <class T> std::vector<uint8_t> GrabaBloque(T& c) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// The bytes of an action that saves its data through SerializaDatos(1, stream).
template <class T> std::vector<uint8_t> GrabaDatos(T& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

// A reading stream over the bytes, passed through a SAVT block as a save file holds them.
inline std::unique_ptr<StreamGrabacionLectura> Lector(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}
