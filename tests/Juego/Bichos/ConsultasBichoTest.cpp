// The entity's senses switches, the manual shown once per type and its icon name.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sentidos/Sentidos.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The vision is reported only when it is a loaded triangular one, is switched on, and neither
// state bit 0x1 nor 0x1000 is set. The test breaks one condition at a time.
TEST(ConsultasBicho, VistaActivaSoloEncendidaYEnJuego) {
    Bicho b("B");
    EXPECT_EQ(b.GetVistaActiva(), nullptr);
    b.SetVistaActiva(true); // without a vision: nothing
    VistaTriangular v;
    // A null node is accepted here and gives a usable vision with default values.
    ASSERT_EQ(v.Load(nullptr, &b), 0);
    b.vista = &v;
    b.SetVistaActiva(true);
    EXPECT_EQ(b.GetVistaActiva(), &v);
    // Either bit alone hides the vision without switching it off; clearing the flags brings
    // nothing new to set.
    for (uint32_t f : {0x1u, 0x1000u}) {
        b.flagsEstado = f;
        EXPECT_EQ(b.GetVistaActiva(), nullptr) << f;
    }
    b.flagsEstado = 0;
    b.SetVistaActiva(false);
    EXPECT_EQ(b.GetVistaActiva(), &v) << "switched off at the next recompute";
    // Switching off is only a request until the vision is updated, so the old answer holds up to
    // this point.
    v.Update(), v.Update();
    EXPECT_EQ(b.GetVistaActiva(), nullptr);
    Vista base;
    base.flags = Vista::FL_ACTIVA;
    b.vista = &base;
    EXPECT_EQ(b.GetVistaActiva(), nullptr) << "only a loaded triangular vision counts";
    Oido o;
    b.oido = &o;
    b.SetOidoActivo(true);
    EXPECT_TRUE(o.IsActivo());
    // The senses are locals declared after the entity, so they are destroyed before it. The
    // pointers are cleared so that its destructor does not meet them.
    b.vista = nullptr, b.oido = nullptr;
}

TEST(ConsultasBicho, ManualUnaVezPorTipo) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    // The cases depend on their order, because the world remembers which types were shown: the
    // first marks the type, the second is refused for that reason, and the third gets past the
    // mark by force.
    struct Caso {
        uint32_t flagsSeleccion;
        bool forzar, muestra;
    } casos[] = {
        {0x2, false, true},
        {0x2, false, false}, // the type was shown already
        {0x2, true, true},   // unless forced
    };
    Bicho b("B");
    b.tipo = TPB_GRANADA;
    for (const Caso& c : casos) {
        b.flagsSeleccion = c.flagsSeleccion;
        EXPECT_EQ(b.MuestraManualTipo(c.forzar), c.muestra);
    }
    EXPECT_TRUE(mundo.IsTipoVisto(TPB_GRANADA));
    // Types whose selection flags say nothing, or say no manual, are not shown nor marked.
    struct Sin {
        // 0x80002 contains the 0x2 that allowed the manual above and is still refused, so bit
        // 0x80000 outweighs it.
        uint32_t flags;
    } sin[] = {{0}, {0x1}, {0x10000}, {0x80002}, {0x100000}, {0x200000}};
    for (const Sin& s : sin) {
        Bicho otro("OTRO");
        otro.tipo = TPB_MINA;
        otro.flagsSeleccion = s.flags;
        EXPECT_FALSE(otro.MuestraManualTipo(false)) << s.flags;
    }
    EXPECT_FALSE(mundo.IsTipoVisto(TPB_MINA));
    g_Mundo = anterior;
}

namespace {

// Records what the simulation asks of the layers above.
struct ServiciosAnotados : ServiciosPartida {
    // All requests share one list, so a test can check their order as well as their content.
    std::vector<std::string> peticiones;
    void PideManual(const char* pagina) override { peticiones.push_back(std::string("manual ") + pagina); }
    void PideImagenEspecial(const char* f) override { peticiones.push_back(std::string("picture ") + f); }
    void NotificaEvento(const char* texto) override { peticiones.push_back(std::string("event ") + texto); }
    void GrabaPerfil() override { peticiones.push_back("profile"); }
    void Progreso(int32_t, int32_t, int32_t) override {}
};

} // namespace

// The manual page and the special picture go up as requests; a newly seen type saves the profile.
TEST(ConsultasBicho, ManualEImagenSePidenArriba) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    ServiciosAnotados servicios;
    SetServiciosPartida(&servicios);
    // The page name comes from a static hook shared by all entities, so the former one is saved
    // here and restored at the end.
    const auto paginaAnterior = Bicho::nombrePaginaManual;
    Bicho::nombrePaginaManual = [](const Bicho*) { return "GRANADAS"; };
    Bicho b("B");
    b.tipo = TPB_GRANADA;
    b.flagsSeleccion = 0x2;
    EXPECT_TRUE(b.MuestraManualTipo(false));
    EXPECT_FALSE(b.MuestraManualTipo(false));
    char foto[] = "FOTO.JPG";
    // The picture name is borrowed from a local array, and is taken back right after use so that
    // the entity does not keep it until its destruction.
    b.imagenEspecial = foto;
    b.ShowImagenEspecial();
    b.imagenEspecial = nullptr;
    // The exact list also proves what did not happen: the second, refused call added neither a
    // profile save nor a manual request.
    const std::vector<std::string> esperadas = {"profile", "manual GRANADAS",
                                                "picture DATA\\OBJETOSESPECIALES\\FOTO.JPG"};
    EXPECT_EQ(servicios.peticiones, esperadas);
    // Without the application the requests are dropped.
    SetServiciosPartida(nullptr);
    // The answer is still true with nobody listening: it tells that the manual was due, not that
    // anyone displayed it.
    EXPECT_TRUE(b.MuestraManualTipo(true));
    Bicho::nombrePaginaManual = paginaAnterior;
    g_Mundo = anterior;
}

TEST(ConsultasBicho, NombreIconoCortadoAlTamano) {
    Bicho b("B");
    DimCuad d;
    d.icono = 1;
    b.dimCuad = &d;
    char nombre[64];
    b.GetNombreIcono(nombre, sizeof nombre);
    const char* esperado = NombreIconoCuad(1);
    ASSERT_NE(esperado, nullptr);
    EXPECT_STREQ(nombre, esperado);
    // Room for two characters and the terminator, so a longer name is cut to two and a shorter one
    // fits whole.
    char corto[3];
    b.GetNombreIcono(corto, sizeof corto);
    EXPECT_EQ(std::strlen(corto), std::strlen(esperado) < 2 ? std::strlen(esperado) : 2u);
    // Without a grid size there is no icon, and the buffer must receive an empty string instead of
    // keeping the earlier name.
    b.dimCuad = nullptr;
    b.GetNombreIcono(nombre, sizeof nombre);
    EXPECT_STREQ(nombre, "");
    EXPECT_FALSE(b.WriteInfoCompor(nombre, sizeof nombre));
}

TEST(ConsultasBicho, PuntoManejoPorNombreYFlagDelMotor) {
    Bicho b("B");
    // Names must match in case. The small-letter "aproximacion" comes after a case that succeeds,
    // so the check that a refused name leaves the old record has a real record to compare.
    struct Caso {
        const char* nombre;
        uint32_t tipo; // 0: refused
    } casos[] = {{"SOLIDO_SIMPLE", 1},      {"aproximacion", 0}, {"APROXIMACION", 7},
                 {"ESCALA_AUTOMATICA", 16}, {"NADA", 0},         {nullptr, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "null");
        TipoAproximacion* antes = b.aproximacion;
        EXPECT_EQ(b.SetPuntoManejo(c.nombre), c.tipo ? 0 : 1);
        if (c.tipo) {
            ASSERT_NE(b.aproximacion, nullptr);
            EXPECT_EQ(b.aproximacion->tipo, c.tipo);
            EXPECT_EQ(b.aproximacion->valido, 1);
        } else {
            EXPECT_EQ(b.aproximacion, antes); // the old record stays
        }
    }
    struct MotorFlag : Motor {
        void SetFlag279(int32_t v) override { valor = v; }
        int32_t valor = -1;
    } motor;
    b.SetMotorFlag(3); // without a motor: nothing
    b.SetMotor(&motor);
    b.SetMotorFlag(5);
    EXPECT_EQ(motor.valor, 5);
    // The motor is a local that dies before the entity, so it is detached first.
    b.SetMotor(nullptr);
    // SetPuntoManejo created this record and the test frees it by hand; clearing the pointer keeps
    // the entity from using it again.
    DestruyeObjeto(b.aproximacion);
    b.aproximacion = nullptr;
}

TEST(ConsultasBicho, IsViendoMiraLasListasDeLaVista) {
    Bicho b("B"), otro("OTRO"), tercero("TERCERO");
    // A seen dummy is seen as the handling point it carries.
    Dummy dummy, otroDummy;
    dummy.bicho = &otro;
    // The handling point lives inside the dummy. IsViendo2 takes such a point, while the vision's
    // list holds the dummy itself, so the query has to match one with the other.
    PuntoManejo* punto = dummy.GetPuntoManejo();
    EXPECT_FALSE(b.IsViendo(&otro)); // no vision
    EXPECT_FALSE(b.IsViendo2(punto));
    Vista vista;
    vista.percibidos.emplace_back();
    RefSegura::Set(&vista.percibidos.back().ref, &otro);
    vista.dummiesPercibidos.emplace_back();
    RefSegura::SetPlano(&vista.dummiesPercibidos.back().ref, &dummy);
    b.SetVista(&vista);
    EXPECT_TRUE(b.IsViendo(&otro));
    EXPECT_FALSE(b.IsViendo(&tercero));
    EXPECT_FALSE(b.IsViendo(nullptr));
    EXPECT_TRUE(b.IsViendo2(punto));
    EXPECT_FALSE(b.IsViendo2(&otroDummy.puntoManejo));
    // The vision is destroyed before the entity, so it is detached while both still exist.
    b.SetVista(nullptr);
}
