// User actions: the shared defaults, the posture change and the dummy use, and their saved forms.
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// Checks registered actions through what they answer and what they write. Objects built by name go
// into a unique_ptr whose deleter hands them back to the registry that made them, while actions
// declared as locals are filled in by hand. The saved-form test points g_Mundo at a local world,
// writes two loaded actions, reads them back into fresh objects and compares the bytes.
struct Destruye {
    void operator()(AccionUsuario* a) const { RegistroAU::Destruye(a); }
};

} // namespace

TEST(AccionUsuario, Defectos) {
    struct Caso {
        const char* clase;
        bool cedeACarrera, sigueTrasTeleporte, interrumpible;
        int32_t codigo;
        // Built actions are idle until an order starts them.
        bool activa;
    };
    const Caso casos[] = {
        {"AUGoTo", false, false, true, 1, false},          {"AUDispararArma", false, true, true, 3, false},
        {"AUUsarVehiculo", false, true, true, 4, false},   {"AUEscalar", false, false, true, 10, false},
        {"AUCambiarPostura", true, true, true, 33, false}, {"AUUsarMuneco", false, false, false, 82, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        std::unique_ptr<AccionUsuario, Destruye> a(RegistroAU::Create(c.clase));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->CedeACarrera(), c.cedeACarrera);
        EXPECT_EQ(a->SigueTrasTeleporte(), c.sigueTrasTeleporte);
        EXPECT_EQ(a->IsInterrumpible(), c.interrumpible);
        EXPECT_EQ(a->GetCodigo(), c.codigo);
        EXPECT_EQ(a->IsActiva(), c.activa);
        // These calls have no expectation: the action has no owner set here and was never started,
        // so the check is that each returns normally.
        a->OnTeleporta();
        a->PostCargaPartida();
        a->PostInit();
    }
}

TEST(AccionUsuario, CadaClaseTieneSuCodigo) {
    std::set<int32_t> codigos;
    for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
        std::unique_ptr<AccionUsuario, Destruye> a(RegistroAU::Create(RegistroAU::GetNombre(i)));
        ASSERT_NE(a, nullptr);
        const int32_t c = a->GetCodigo();
        SCOPED_TRACE(RegistroAU::GetNombre(i));
        EXPECT_GE(c, 1);
        EXPECT_LE(c, 100);
        EXPECT_TRUE(c != 7 && c != 19 && c != 24 && c != 95);
        // insert reports false in second when the code is already in the set, so two classes
        // sharing a code fail here.
        EXPECT_TRUE(codigos.insert(c).second);
    }
    // The range 1 to 100 less the four excluded codes leaves 96, so 96 distinct codes mean that no
    // other gap exists.
    EXPECT_EQ(codigos.size(), 96u);
}

TEST(AccionUsuario, FormasGuardadas) {
    RegistroAU::InitIdentidades();
    Bicho dueno("COMANDO"), muneco("MUNECO_1");
    Mundo mundo;
    RegistraBichos(mundo, {&dueno, &muneco});
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;

    AUCambiarPostura postura;
    // An action that was never loaded saves a single zero byte and none of its fields.
    EXPECT_EQ(GrabaDatos(postura), std::vector<uint8_t>{0});
    postura.cargada = 1;
    postura.bicho = &dueno;
    postura.marcaPuesta = 1;
    postura.destino = 3;
    AUUsarMuneco usa;
    usa.cargada = 1;
    usa.bicho = &dueno;
    usa.muneco = &muneco;
    usa.posiciones[1].x = 5;
    for (AccionUsuario* a : {static_cast<AccionUsuario*>(&postura), static_cast<AccionUsuario*>(&usa)}) {
        SCOPED_TRACE(a->GetCodigo());
        auto bytes = GrabaDatos(*a);
        std::unique_ptr<AccionUsuario, Destruye> b(RegistroAU::Create(RegistroAU::GetNombreDe(a)));
        auto r = Lector(bytes);
        ASSERT_EQ(b->SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(b->bicho, &dueno);
        // Saving the copy again compares every written field at once, including those with no
        // expectation of their own.
        EXPECT_EQ(GrabaDatos(*b), bytes);
    }
    // A dummy that no longer exists loads as none.
    auto bytes = GrabaDatos(usa);
    // The muneco object is still alive; only its registration goes, so the null below comes from
    // the lookup in the world.
    VaciaBichos(mundo);
    RegistraBichos(mundo, {&dueno});
    AUUsarMuneco otra;
    auto r = Lector(bytes);
    ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
    EXPECT_EQ(otra.muneco, nullptr);
    EXPECT_FLOAT_EQ(otra.posiciones[1].x, 5);
    VaciaBichos(mundo);
    // The local world dies at the end of the test, so the global must stop pointing at it.
    g_Mundo = anterior;
}
