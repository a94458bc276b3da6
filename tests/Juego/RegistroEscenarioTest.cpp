// Scenario records in saved games: the presence byte alone for an absent record, and the whole
// block after it for a present one.
#include "comun/FicheroMemoria.h"
#include "Juego/Mundo/RegistroEscenario.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include <gtest/gtest.h>

namespace {
// What was written, read back through a SAVT block.
int Relee(StreamGrabacionEscritura& w, StreamGrabacionLectura& r) {
    FicheroMemoria f;
    if (w.SaveBloque(&f) != 0) return 1;
    f.Seek(0, Fichero::SEEK_INICIO);
    return r.LoadBloque(&f);
}
} // namespace

TEST(RegistroEscenario, AusenteGrabaUnByteYPresenteElBloqueTras) {
    RegistroEscenario ausente;
    StreamGrabacionEscritura w(16, 16);
    ausente.Serializa(1, w);
    EXPECT_EQ(w.GetTamano(), 1);

    RegistroEscenario presente;
    presente.datos[0] = 1;
    for (int i = 1; i < RegistroEscenario::kTamano; ++i) presente.datos[i] = uint8_t(i * 7);
    StreamGrabacionEscritura w2(16, 16);
    presente.Serializa(1, w2);
    ASSERT_EQ(w2.GetTamano(), 1 + RegistroEscenario::kTamano);
    // The presence byte stands twice: alone, then as the block's first byte.
    EXPECT_EQ(w2.GetDatos()[0], 1);
    EXPECT_EQ(w2.GetDatos()[1], 1);

    StreamGrabacionLectura r;
    ASSERT_EQ(Relee(w2, r), 0);
    RegistroEscenario leido;
    leido.datos[5] = 99;
    leido.Serializa(0, r);
    EXPECT_FALSE(r.HayError());
    for (int i = 0; i < RegistroEscenario::kTamano; ++i) EXPECT_EQ(leido.datos[i], presente.datos[i]) << i;

    // Loading an absent record clears what the object held.
    StreamGrabacionLectura r2;
    ASSERT_EQ(Relee(w, r2), 0);
    leido.Serializa(0, r2);
    EXPECT_FALSE(leido.IsPresente());
    EXPECT_EQ(leido.datos[5], 0);
}
