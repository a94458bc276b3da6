// The 2D scenery animation over the demo's GRL animations: when the world lets it go, what a bad
// launch does, its saved form, and the demo quay's decorative objects.
#include "Juego/Efectos/EfectoEscenario.h"

#include "Juego/Animacion/AnimacionGRL.h"
#include "Juego/Efectos/EfectosEscenario.h"
#include "Juego/Registros/RegistrosClases.h"
#include "MundoEfectos.h"
#include "comun/MundoPuerto.h"

#include <string>

namespace {

// Plays scenery animations from named demo files and checks how long the world keeps them. Lanza
// returns 0, or 1 when the animation cannot be loaded. Once in the world's list, the object is
// updated each tick and dropped after a sequence that does not loop has ended; looping ones stay.
// A saved effect depends on its animation's name, so loading has to find that animation again. The
// later tests drive RepresentacionObjeto alone and look at the demo quay.
const float kPos[3] = {200.0f, 260.0f, 0.0f};

using EfectoEscenarioPuerto = MundoPuerto;

// Ticks of the world until the object leaves its list; -1 when it is still there after 200.
int TicksHastaBorrar(Mundo& mundo, AnimadorEscenario* a) {
    // The world frees the object as it drops it: keep its key, not the pointer.
    const auto clave = a->GetId();
    // From here the object belongs to the world, so callers must pass one made by the registry,
    // not one on the stack.
    mundo.AddChuminada(a);
    for (int t = 1; t <= 200; t++) {
        mundo.ActualizaChuminadas();
        if (mundo.FindChuminadaClave(clave) == nullptr) return t;
    }
    return -1;
}

// From frame 0, tick 1 shows frame 1, tick 2 shows frame 2, the last, and tick 3 removes the
// object. Starting at 2 still takes two ticks, so the last frame is not skipped.
TEST_F(EfectoEscenarioPuerto, ElMundoLoBorraUnTickDespuesDeVerSuUltimoFrame) {
    struct Caso {
        const char* animacion;
        float frameInicial;
        int ticks;
    };
    // DESTELLO plays three frames once; FARO's first sequence loops.
    const Caso casos[] = {
        {"DESTELLO.MSB", 2.0f, 2}, {"DESTELLO.MSB", 1.0f, 2},
        {"DESTELLO.MSB", 0.0f, 3}, {"DESTELLO.MSB", 7.0f, 3}, // beyond the sequence: starts at frame 0
        {"FARO.MSB", 2.0f, -1},    {"FARO.MSB", 0.0f, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.animacion) + " " + std::to_string(c.frameInicial));
        auto* e = RegistroChuminadas::Create("ANIM_2D");
        ASSERT_NE(e, nullptr);
        auto* efecto = static_cast<EfectoEscenario*>(e);
        ASSERT_EQ(efecto->Lanza(0, kPos, 0, 5.0f, 1.0f, c.frameInicial, c.animacion, 5), 0);
        EXPECT_EQ(efecto->grafico.GetNumFrames(), 3);
        EXPECT_EQ(TicksHastaBorrar(mundo, e), c.ticks);
    }
}

// FARO.MSB loads by itself in the test above, so it is the path before the name that fails here. A
// failed launch leaves no animation and no frames.
TEST_F(EfectoEscenarioPuerto, UnaAnimacionQueNoSeCargaFalla) {
    const std::string larga(120, 'A');
    for (const char* nombre : {"NOEXISTE.MSB", "", "../FARO.MSB", larga.c_str()}) {
        SCOPED_TRACE(nombre);
        EfectoEscenario e;
        EXPECT_EQ(e.Lanza(0, kPos, 0, 5.0f, 1.0f, 0.0f, nombre, 5), 1);
        EXPECT_EQ(e.grafico.GetAnimacion(), nullptr);
        EXPECT_EQ(e.grafico.GetNumFrames(), 0);
    }
    EfectoEscenario e;
    EXPECT_EQ(e.Lanza(0, kPos, 0, 5.0f, 1.0f, 0.0f, nullptr, 5), 1);
    EXPECT_EQ(e.Load(nullptr), 1);
}

TEST_F(EfectoEscenarioPuerto, SeGuardaYSeRecuperaConSuAnimacion) {
    EfectoEscenario e;
    const uint32_t angulo = 0x40000000u;
    ASSERT_EQ(e.Lanza(0, kPos, angulo, 5.0f, 2.0f, 0.0f, "DESTELLO.MSB", 5), 0);
    e.Update();
    EXPECT_FALSE(e.HaTerminado());
    StreamBytes s;
    ASSERT_EQ(e.Serializa(1, &s), 0);

    EfectoEscenario c;
    ASSERT_EQ(c.Serializa(0, &s), 0);
    EXPECT_EQ(s.GetRestante(), 0);
    EXPECT_TRUE(c.IsActivo());
    EXPECT_EQ(c.GetId(), e.GetId());
    // Both effects share one loaded animation; the load does not make a copy of its own.
    EXPECT_EQ(c.grafico.GetAnimacion(), e.grafico.GetAnimacion());
    EXPECT_FLOAT_EQ(c.grafico.frame, 1.0f);
    EXPECT_EQ(c.grafico.angulo, angulo);
    EXPECT_FLOAT_EQ(c.grafico.altura, 2.0f);
    EXPECT_EQ(c.primeraComprobacion, 0);
    // It goes on where it was: its last frame on the next tick, gone on the one after.
    auto* r = static_cast<EfectoEscenario*>(RegistroChuminadas::Create("ANIM_2D"));
    StreamBytes s2;
    // The bytes go to a new stream because s has already been read to its end. The object is one
    // from the registry, since the world will free it, while c lives on the stack.
    s2.datos = s.datos;
    ASSERT_EQ(r->Serializa(0, &s2), 0);
    EXPECT_EQ(TicksHastaBorrar(mundo, r), 2);
}

TEST_F(EfectoEscenarioPuerto, UnaCargaSinSuAnimacionLoDejaInactivo) {
    EfectoEscenario e;
    ASSERT_EQ(e.Lanza(0, kPos, 0, 5.0f, 2.0f, 0.0f, "DESTELLO.MSB", 5), 0);
    struct Caso {
        const char* nombre;
        int32_t secuencia;
        size_t cortar;
    };
    const Caso casos[] = {
        {"NOEXISTE.MSB", 0, 0},
        {"DESTELLO.MSB", 1, 0}, // no such sequence
        {"DESTELLO.MSB", 0, 1}, // the flags are missing
        {"DESTELLO.MSB", 0, 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " " + std::to_string(c.cortar));
        // The saving object is altered, not the bytes, so the block is well formed but names
        // something that cannot be found. Name and sequence are both set on each pass, so no case
        // inherits them.
        std::strncpy(e.grafico.nombre, c.nombre, sizeof e.grafico.nombre - 1);
        e.grafico.secuencia = c.secuencia;
        StreamBytes s;
        ASSERT_EQ(e.Serializa(1, &s), 0);
        // Cutting 0 leaves the block whole, so the first two cases fail on the animation and the
        // last two on the missing end.
        s.datos.resize(s.datos.size() - c.cortar);
        EfectoEscenario r;
        EXPECT_EQ(r.Serializa(0, &s), 1);
        EXPECT_FALSE(r.IsActivo());
    }
}

TEST_F(EfectoEscenarioPuerto, LaRepresentacionEligeSecuenciaYFrame) {
    RepresentacionObjeto r;
    EXPECT_EQ(r.SetSecuencia("GIRA", 0), 1); // nothing to play yet
    ASSERT_EQ(r.InitCilindro(0, 5.0f, 1.0f, "faro.msb", 1), 0);
    EXPECT_TRUE(r.IsSecuenciaCiclica());
    r.SetFrameActual(3.0f);
    // Frames run from 0 to 2, so 3 and -1 are both out of range, and the frame ends at 0.
    r.SetFrameActual(-1.0f);
    EXPECT_FLOAT_EQ(r.frame, 0.0f);
    // FARO advances half a frame a tick and wraps.
    for (int i = 0; i < 7; i++) r.Update(0);
    // Seven half frames make 3.5, and after the third frame the count starts over: 3.5 - 3 = 0.5.
    EXPECT_FLOAT_EQ(r.frame, 0.5f);
    // Sequence names match whatever their case, as the file name did above. The same name with 1
    // as second argument is not found.
    EXPECT_EQ(r.SetSecuencia("apagado", 0), 0);
    EXPECT_FALSE(r.IsSecuenciaCiclica());
    EXPECT_EQ(r.GetNumFrames(), 1);
    EXPECT_EQ(r.SetSecuencia("APAGADO", 1), 1);
    EXPECT_EQ(r.SetSecuencia("NINGUNA", 0), 1);
    r.Release();
    EXPECT_FALSE(r.IsSecuenciaCiclica());
    EXPECT_EQ(r.GetNumFrames(), 0);
}

TEST_F(EfectoEscenarioPuerto, ElMuelleTieneSuFaroYSuDucha) {
    ASSERT_EQ(mundo.chuminadas.size(), 3u);
    EXPECT_STREQ(RegistroChuminadas::GetNombreDe(mundo.chuminadas[0]), "ANIM_2D");
    EXPECT_STREQ(RegistroChuminadas::GetNombreDe(mundo.chuminadas[1]), "DUCHA");
    EXPECT_STREQ(RegistroChuminadas::GetNombreDe(mundo.chuminadas[2]), "ANIM_SIMPLE");
    auto* faro = static_cast<EfectoEscenario*>(mundo.chuminadas[0]);
    EXPECT_TRUE(faro->grafico.IsSecuenciaCiclica());
    EXPECT_EQ(faro->grafico.angulo, 0x40000000u);
    EXPECT_FLOAT_EQ(faro->grafico.pos[1], 190.0f);
    // None of the three may end by itself, so the list must still hold them after 50 ticks.
    for (int i = 0; i < 50; i++) mundo.ActualizaChuminadas();
    EXPECT_EQ(mundo.chuminadas.size(), 3u);
}

} // namespace

TEST_F(EfectoEscenarioPuerto, LasAnimacionesDelParacaidasYLaMinaDelDemo) {
    const struct {
        const char* animacion;
        const char* secuencia;
    } casos[] = {{"PARAC.AN2", "DOSEL"},        {"PARACSUELO.AN2", "PLEGADO"},        {"SOMBRAS.AN2", "SOMBRA"},
                 {"MINASUBMARINA.AN2", "BASE"}, {"MINASUBMARINA.AN2", "DESACTIVADA"}, {"CABLEMINA.AN2", "CABLE"},
                 {"LuzDetonador.an2", "LUZ"}};
    // A file that loads is not enough: the sequence must exist under the given name and have
    // frames. Each pair gets a new object, so nothing carries over from the one before.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.animacion);
        RepresentacionObjeto r;
        ASSERT_EQ(r.InitCilindro(0, 80.0f, 80.0f, c.animacion, 1), 0);
        EXPECT_EQ(r.SetSecuencia(c.secuencia, 0), 0) << c.secuencia;
        EXPECT_GT(r.GetNumFrames(), 0);
    }
}
