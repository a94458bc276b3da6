// The game session: save names, launching, restarting, the next mission and the main menu.
#include "Menus/EntornoMenus.h"

#include "Juego/Mision/GestorChichinabos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Main/PeticionAplicacion.h"

#include <string>

namespace {

// What the pending request asks for, whatever its kind.
struct VistaPeticion {
    enum Tipo { kNinguna, kLanzaMision, kReiniciaMision, kGrabaDemo, kReproduceDemo, kCargaPartida, kGrabaPartida };
    // This default stands both for no pending request and for a request of a type that Vista does
    // not know.
    Tipo tipo = kNinguna;
    // Which of these are filled depends on tipo: dir and nombre for missions and demo recordings,
    // fichero for demos and saved games. The others stay empty.
    std::string dir, nombre, fichero;
    bool previa = false;
    // A demo recording uses the first two places for a and b, a replay all five for its options.
    int valores[5] = {};
};

// A text that was not set comes back as null, and a std::string must not be built from a null
// pointer.
std::string Texto(const TextoPeticion& t) { return t.Get() ? t.Get() : ""; }

VistaPeticion Vista(const PeticionAplicacion* p) {
    VistaPeticion v;
    // A dynamic_cast of null gives null, so with no request pending the whole chain falls through
    // and the default view is returned.
    if (auto* c = dynamic_cast<const PeticionCargaMision*>(p)) {
        v.tipo = VistaPeticion::kLanzaMision;
        v.dir = Texto(c->directorio);
        v.nombre = Texto(c->nombre);
        v.previa = c->previa;
    } else if (auto* r = dynamic_cast<const PeticionCargaMisionRed*>(p)) {
        // The network load request appears as a restart because it is what ReiniciaMision leaves
        // pending.
        v.tipo = VistaPeticion::kReiniciaMision;
        v.dir = Texto(r->directorio);
        v.nombre = Texto(r->nombre);
    } else if (auto* g = dynamic_cast<const PeticionGrabaDemo*>(p)) {
        v.tipo = VistaPeticion::kGrabaDemo;
        v.dir = Texto(g->directorio);
        v.nombre = Texto(g->nombre);
        v.fichero = Texto(g->fichero);
        v.valores[0] = g->a;
        v.valores[1] = g->b;
    } else if (auto* d = dynamic_cast<const PeticionReproduceDemo*>(p)) {
        v.tipo = VistaPeticion::kReproduceDemo;
        v.fichero = Texto(d->fichero);
        for (int i = 0; i < 5; i++) v.valores[i] = d->opciones[i];
    } else if (auto* cp = dynamic_cast<const PeticionCargaPartida*>(p)) {
        v.tipo = VistaPeticion::kCargaPartida;
        v.fichero = Texto(cp->fichero);
    } else if (auto* gp = dynamic_cast<const PeticionGrabaPartida*>(p)) {
        v.tipo = VistaPeticion::kGrabaPartida;
        v.fichero = Texto(gp->fichero);
    }
    return v;
}

class SesionJuegoTest : public EntornoMenus {
protected:
    // The view is a copy made at the time of the call, so it has to be taken again after every
    // action under test.
    VistaPeticion Peticion() const { return Vista(g_GestorAplicacion->GetPeticion()); }
};

} // namespace

TEST_F(SesionJuegoTest, NombresDeLasPartidasGuardadas) {
    struct Caso {
        int32_t perfil;
        const char* rapida;
        const char* rolling;
        const char* slot7;
    };
    // The profile takes four characters, sign included, and the slot three: 12 with slot 7 gives
    // 0012007, and -1 gives -001007. Only the plain quick save drops the number when there is no
    // profile.
    const Caso casos[] = {
        {12, "OUTPUT\\QS0012.SAV", "OUTPUT\\QSR0012.SAV", "OUTPUT\\P0012007.SAV"},
        {-1, "OUTPUT\\QS.SAV", "OUTPUT\\QSR-001.SAV", "OUTPUT\\P-001007.SAV"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.perfil);
        g_SesionJuego->idPerfil = c.perfil;
        char buf[260];
        g_SesionJuego->GetNombreCargaRapida(buf, sizeof buf);
        EXPECT_STREQ(buf, c.rapida);
        g_SesionJuego->GetNombreCargaRolling(buf, sizeof buf);
        EXPECT_STREQ(buf, c.rolling);
        g_SesionJuego->GetNombrePartidaSlot(7, buf, sizeof buf);
        EXPECT_STREQ(buf, c.slot7);
        // Saving just leaves a request pending. Its file name must match the one from the getter,
        // since loading looks for the file under that name.
        g_SesionJuego->GrabaRapida();
        EXPECT_EQ(Peticion().tipo, VistaPeticion::kGrabaPartida);
        EXPECT_EQ(Peticion().fichero, c.rapida);
        g_SesionJuego->GrabaPartidaSlot(7);
        EXPECT_EQ(Peticion().fichero, c.slot7);
    }
    char corto[8];
    g_SesionJuego->idPerfil = 12;
    // The folder with its backslash is seven characters, so the eighth byte is left for the
    // terminator and nothing of the file name fits.
    g_SesionJuego->GetNombrePartidaSlot(7, corto, sizeof corto);
    EXPECT_STREQ(corto, "OUTPUT\\") << "cut to the buffer and terminated";
}

TEST_F(SesionJuegoTest, CargarSoloPideLoQueExiste) {
    g_SesionJuego->idPerfil = 3;
    // This puts a known request in place without writing a file, so the three loads below find
    // nothing and must not disturb it.
    g_SesionJuego->GrabaRapida();
    EXPECT_FALSE(g_SesionJuego->CargaRapida());
    EXPECT_FALSE(g_SesionJuego->CargaPartidaSlot(2));
    EXPECT_FALSE(g_SesionJuego->CargaRapidaRolling());
    EXPECT_EQ(Peticion().tipo, VistaPeticion::kGrabaPartida) << "a failed load leaves the pending request";

    // One byte is enough: the load checks that the file exists and queues a request, without
    // looking at the contents.
    ASSERT_TRUE(EscribeFichero(dir_ / "OUTPUT/QS0003.SAV", "x"));
    ASSERT_TRUE(EscribeFichero(dir_ / "OUTPUT/P0003002.SAV", "x"));
    EXPECT_TRUE(g_SesionJuego->ExisteCargaRapida());
    EXPECT_TRUE(g_SesionJuego->CargaRapida());
    EXPECT_EQ(Peticion().tipo, VistaPeticion::kCargaPartida);
    EXPECT_EQ(Peticion().fichero, "OUTPUT\\QS0003.SAV");
    EXPECT_TRUE(g_SesionJuego->CargaPartidaSlot(2));
    EXPECT_EQ(Peticion().fichero, "OUTPUT\\P0003002.SAV");
}

TEST_F(SesionJuegoTest, LanzarRegistraLaMisionEnElPerfil) {
    Campana("( [ .MIS A ] [ .MIS B .ROLLING intro.rol ] [ .MIS C ] [ .MIS D ] )");
    g_Perfiles->Load();
    g_Perfiles->SetDificultad(1);
    g_SesionJuego->idPerfil = 0;
    // D is the fourth mission, beyond the three a new profile has records for, so the launch
    // itself has to create the record.
    g_SesionJuego->SetMision("D", "D");
    g_SesionJuego->LanzaMision(false);
    EXPECT_EQ(Peticion().tipo, VistaPeticion::kLanzaMision);
    EXPECT_EQ(Peticion().dir, "D");
    EXPECT_EQ(Peticion().nombre, "D");
    ASSERT_NE(g_Perfiles->GetPerfil(0)->FindMision("D", "D"), nullptr);
    EXPECT_EQ(g_Perfiles->GetPerfil(0)->FindMision("D", "D")->estado[1], 1);

    g_SesionJuego->SetMision("B", "B");
    g_SesionJuego->LanzaMision(false);
    // Vista leaves fichero empty for a plain mission launch, so a name here means that the pending
    // request is for the demo and not for the mission.
    EXPECT_EQ(Peticion().fichero, "intro.rol") << "the introductory demo plays first";
    g_SesionJuego->LanzaMision(true);
    EXPECT_TRUE(Peticion().previa);
    EXPECT_EQ(Peticion().fichero, "") << "no demo for a preview";

    g_SesionJuego->idPerfil = -1;
    g_SesionJuego->SetMision("C", "C");
    g_SesionJuego->LanzaMision(false);
    // C was already open with a 2 when the profile was created; a launch with a profile selected
    // would have turned it into a 1.
    EXPECT_EQ(g_Perfiles->GetPerfil(0)->FindMision("C", "C")->estado[1], 2) << "no profile: nothing recorded";
}

TEST_F(SesionJuegoTest, ReiniciarYDemos) {
    Campana("( [ .MIS A ] [ .MIS B ] [ .MIS C ] [ .MIS D ] )");
    g_Perfiles->Load();
    g_SesionJuego->idPerfil = 0;
    g_SesionJuego->SetMision("D", "D");
    g_SesionJuego->ReiniciaMision();
    EXPECT_EQ(Peticion().tipo, VistaPeticion::kReiniciaMision);
    EXPECT_EQ(Peticion().nombre, "D");
    // A restart records the mission just as a launch does: D had no record before this call.
    EXPECT_EQ(g_Perfiles->GetPerfil(0)->FindMision("D", "D")->estado[0], 1);

    g_SesionJuego->LanzaMisionDemo("demo.rol", 1, 2);
    EXPECT_EQ(Peticion().tipo, VistaPeticion::kGrabaDemo);
    EXPECT_EQ(Peticion().fichero, "demo.rol");
    // The difficulty was still 0 at the restart, as the mark in estado[0] shows, so the 1 comes
    // from LanzaMisionDemo.
    EXPECT_EQ(Perfiles::GetDificultadActual(), 1);

    // Moving the difficulty away from 1 first is what makes the change by LanzaRolling visible.
    g_Perfiles->SetDificultad(2);
    g_SesionJuego->LanzaRolling("r.rol", "OUTPUT\\CAPTURAS\\", 0, 0, 0, 1, 1);
    EXPECT_EQ(Peticion().tipo, VistaPeticion::kReproduceDemo);
    EXPECT_EQ(Peticion().valores[4], 1);
    EXPECT_EQ(Perfiles::GetDificultadActual(), 1) << "replays run at normal";

    g_SesionJuego->MarcaRed();
    EXPECT_TRUE(g_GestorAplicacion->partidaRed.reinicioPedido);
}

TEST_F(SesionJuegoTest, SiguienteMisionConYSinColeccionables) {
    // X is a bonus hanging from A, so A has two possible successors, X and B, and the collectables
    // decide between them.
    Campana(TextoCampana({"A", "X>A*", "B"}));
    Mundo mundo;
    Mision mision;
    mundo.mision = &mision;
    g_Mundo = &mundo;
    // The mission must be loaded before its collectables manager is fetched, because the pointer
    // is dereferenced at once.
    ASSERT_EQ(mision.Load(nullptr), 0);
    GestorChichinabos& chichinabos = *mision.GetGestorChichinabos();
    chichinabos.valido = 1;
    char dir[260], nombre[260];
    struct Caso {
        const char* actual;
        bool hayMundo;
        int total, recogidos;
        const char* siguiente;
    };
    // From A, 3 of 3 collected leads to the bonus X, and so does 0 of 0, since nothing is missing.
    // With 2 of 3 the bonus is skipped and B follows. The last mission and one outside the list
    // have no successor.
    const Caso casos[] = {
        {"A", true, 3, 3, "X"},     {"A", true, 0, 0, "X"},        {"A", true, 3, 2, "B"},
        {"A", false, 0, 0, "B"},    {"X", true, 3, 3, "B"}, // after the bonus, the main mission after its parent
        {"B", true, 0, 0, nullptr}, {"NADA", true, 0, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.actual);
        // Without a world there are no collectables to ask about, and the main mission is then
        // chosen even with 0 of 0.
        g_Mundo = c.hayMundo ? &mundo : nullptr;
        chichinabos.numero = c.total;
        chichinabos.conseguidos = c.recogidos;
        g_SesionJuego->SetMision(c.actual, c.actual);
        bool hay = g_SesionJuego->SiguienteMision(dir, sizeof dir, nombre, sizeof nombre);
        EXPECT_EQ(hay, c.siguiente != nullptr);
        EXPECT_EQ(g_SesionJuego->HaySiguienteMision(), hay);
        if (hay) {
            EXPECT_STREQ(nombre, c.siguiente);
        }
    }
    g_SesionJuego->SetMision("A", "A");
    // Besides selecting the case without a world, this takes the global pointer off mundo, a local
    // that ends with the test.
    g_Mundo = nullptr;
    EXPECT_TRUE(g_SesionJuego->LanzaSiguiente());
    EXPECT_STREQ(g_SesionJuego->GetNombreMision(), "B");
    EXPECT_EQ(Peticion().nombre, "B");
    // The first call moved the session on to B, the last mission, so a second one has nothing to
    // launch.
    EXPECT_FALSE(g_SesionJuego->LanzaSiguiente());
}

TEST_F(SesionJuegoTest, HuecosSoloConPerfil) {
    Campana(TextoCampana({"A"}));
    g_Perfiles->Load();
    // A profile is loaded but the session has not selected it, so the slot text must not reach it.
    g_SesionJuego->SetHuecoInfo(1, "sin perfil", "f", "h");
    EXPECT_FALSE(g_Perfiles->GetPerfil(0)->GetHueco(1)->descripcion);
    g_SesionJuego->idPerfil = 0;
    EXPECT_EQ(g_SesionJuego->GetPerfil(), g_Perfiles->GetPerfil(0));
    g_SesionJuego->SetHuecoInfo(1, "con perfil", "f", "h");
    EXPECT_EQ(g_Perfiles->GetPerfil(0)->GetHueco(1)->descripcion.value_or(""), "con perfil");
    g_SesionJuego->SetHuecoInfo(40, "fuera", "f", "h");
    // No loaded profile has id 9. GetPerfil then answers null, which callers have to check for.
    g_SesionJuego->idPerfil = 9;
    EXPECT_EQ(g_SesionJuego->GetPerfil(), nullptr);
}

TEST_F(SesionJuegoTest, AbrirElMenuPrincipalOlvidaRedPerfilYMision) {
    // Everything is first set away from its cleared value, otherwise the checks would pass without
    // any reset.
    g_ModoJuegoRed->RedActiva = true;
    g_ModoJuegoRed->ControlPorPersonaje = true;
    g_ModoJuegoRed->Versus = true;
    g_SesionJuego->idPerfil = 4;
    g_SesionJuego->SetMision("SB", "SB");
    OlvidaSesionMenuPrincipal();
    EXPECT_FALSE(g_ModoJuegoRed->RedActiva);
    EXPECT_FALSE(g_ModoJuegoRed->ControlPorPersonaje);
    EXPECT_FALSE(g_ModoJuegoRed->Versus);
    EXPECT_EQ(g_SesionJuego->idPerfil, -1);
    // The cleared names are null and not empty strings, so they must be tested before being read
    // as text.
    EXPECT_EQ(g_SesionJuego->GetNombreMision(), nullptr);
    EXPECT_EQ(g_SesionJuego->GetDirMision(), nullptr);
}
