// The player unit's condition: the marks of the special characters and captives, the breath,
// grip and cold reserves, the portrait, the messages that unmask or free a character, and the
// dog's mine notices.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Scripts/EjecutorScript.h"
#include "Juego/UtilesCompor/Muerte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A death component that only records the template kind of each impact.
class MuerteCuenta : public Muerte {
public:
    // Stores the kind read through the impact's template, or -1 when the impact carries no
    // template, so a test can check both the number and the order of impacts. Nothing is passed on
    // to the base class, so an impact leaves no trace other than this entry.
    void RecibeImpacto(const RegistroImpacto& i) override {
        tipos.push_back(i.plantilla ? i.plantilla->datos.tipo : -1);
    }
    std::vector<int32_t> tipos;
};

// A behaviour that records the messages its entity receives.
class ComporEco : public Compor {
public:
    // Keeps the code and ignores the argument. The list grows in order of arrival and is not
    // emptied between calls, so the expectations on it are cumulative.
    void Mensaje(int32_t codigo, intptr_t) override { codigos.push_back(codigo); }
    std::vector<int32_t> codigos;
};

// Gives each test its own world and puts the global state back afterwards. Tests declare the Bicho
// before the unit, so the unit is destroyed first, and they call QuitaBicho() while both are still
// alive.
class CondicionUsuarioTest : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anteriorMundo = g_Mundo;
        g_Mundo = &mundo;
        // The whole game state is copied before anything in it changes, so tests may freely set
        // the difficulty, the network fields or the invulnerability and TearDown undoes it all in
        // one assignment.
        partida = GetEstadoPartida();
        GetEstadoPartida().invulnerable = GetEstadoPartida().invulnerableProtas = false;
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        // Scenario 1 is the cold one and scenario 0 keeps its default, so a test picks the climate
        // just by setting the character's scenario index.
        escenarios.escenarios[1].frio = 1;
        mundo.gestorEscenarios = &escenarios;
        ASSERT_TRUE(parametros.Escribe("( MAXUNIFORMES INT 3 ) ( MAXRETALESUNIFORME INT 4 )"));
    }
    void TearDown() override {
        // mundo is declared before escenarios and therefore destroyed after it. Clearing the
        // pointer here keeps the world from holding the address of a member that is already gone.
        mundo.gestorEscenarios = nullptr;
        GetEstadoPartida() = partida;
        g_Mundo = anteriorMundo;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Builds a unit from its text description and attaches it to the character. The side is set to
    // allied before SetBicho, so the unit already finds an ally when it attaches. The checks are
    // EXPECT and not ASSERT because a function that returns a value cannot use gtest's fatal
    // assertions.
    std::unique_ptr<ComporUsuario> Unidad(Bicho& b, const char* texto = "[ ]") {
        auto u = std::make_unique<ComporUsuario>();
        EXPECT_EQ(u->Init(Nodo(texto)), 0);
        b.bando = b.bandoOriginal = BANDO_ALIADO;
        EXPECT_EQ(u->SetBicho(&b), 0);
        return u;
    }
    // The unit's death component replaced by one that counts impacts.
    MuerteCuenta* Cuenta(ComporUsuario& u) {
        // No test deletes this object: the unit takes the pointer, and callers use the returned
        // one only while the unit is alive.
        auto* m = new MuerteCuenta;
        u.SetMuerte(m);
        return m;
    }
    // Joins a suit object and its behaviour in one scope. The member order matters: compor is
    // declared last, so it is destroyed before the object it was attached to.
    struct Traje {
        explicit Traje(NodoMsb* n) : objeto("TRAJE") {
            // The description is read first, then PostInit runs, and only then is the behaviour
            // attached to the object.
            EXPECT_EQ(compor.Init(n), 0);
            compor.PostInit();
            EXPECT_EQ(compor.SetBicho(&objeto), 0);
        }
        ~Traje() {
            // The destructor body runs while both members are still alive. It detaches the
            // behaviour and clears datosTipo, so objeto, which is destroyed last, holds no data
            // pointer by then.
            compor.QuitaBicho();
            objeto.datosTipo = nullptr;
        }
        Bicho objeto;
        ComporTraje compor;
    };

    Mundo mundo;
    Mundo* anteriorMundo = nullptr;
    GestorEscenarios escenarios;
    EstadoPartida partida;
    ParametrosPrueba parametros;
};

bool Detectable(const Bicho& b) { return b.flagsVisibilidad & 0x2; }
// Both control bits are required: with 0x10 alone the masked value is 0x10, not 0x11, and the
// character does not count as selectable.
bool Seleccionable(const Bicho& b) { return (b.flagsControl & 0x11) == 0x11; }

} // namespace

TEST_F(CondicionUsuarioTest, MarcasDeLosPersonajesEspecialesYCautivos) {
    struct Caso {
        const char* nombre;
        const char* descripcion;
        // These four masks are not compared alike: visibilidad is matched exactly except for bit
        // 0x2, estado only has to be contained in the real flags, and personaje and cautivo must
        // match exactly.
        uint32_t visibilidad, estado, personaje, cautivo;
        bool detectable, seleccionable;
    };
    // The two VAZIRI rows differ only in the owner, and that alone makes the dog selectable. The
    // captive rows expect 0x802000, which is 0x800000 and 0x2000 together, plus a captive bit of
    // their own: 0x4 for tortured and 0x20 for tied. The lower-case name in the third row shows
    // that a class is also found when written that way.
    const Caso casos[] = {
        {"COMANDO", "[ ]", 0, 0, 0, 0, true, true},
        {"ESPIA", "[ ]", 0x100, 0, 0, 0, true, true},
        {"ratero", "[ ]", 0, 0x400, 0, 0, true, true},
        {"VAZIRI", "[ ]", 0x400000, 0x80000000u, 0, 0, false, false},
        {"VAZIRI", "[ .DUENO AMO ]", 0x400000, 0x80000000u, 0, 0, false, true},
        {"RARUVU", "[ ]", 0, 0, 0x1000, 0, false, true},
        {"COMANDO", "[ .EMPIEZA_TORTURADO 1 ]", 0, 0x802000, 0, 0x4, false, true},
        {"COMANDO", "[ .EMPIEZA_ATADO 1 ]", 0, 0x802000, 0, 0x20, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.nombre << " " << c.descripcion);
        Bicho b(c.nombre);
        auto u = Unidad(b, c.descripcion);
        // Bit 0x2 is masked out because the detectable column checks it separately; without the
        // mask each detectable row would have to repeat it.
        EXPECT_EQ(b.flagsVisibilidad & ~0x2u, c.visibilidad);
        EXPECT_EQ(b.flagsEstado & c.estado, c.estado);
        EXPECT_EQ(b.flagsPersonaje, c.personaje);
        EXPECT_EQ(b.flagsCautivo, c.cautivo);
        EXPECT_EQ(Detectable(b), c.detectable);
        EXPECT_EQ(Seleccionable(b), c.seleccionable);
        u->QuitaBicho();
    }
}

TEST_F(CondicionUsuarioTest, BuceadorSinAireRecibeUnImpactoYLuegoCadaSeisTicks) {
    Bicho b("COMANDO");
    // A squad member: its breath value comes from its row.
    const EntradaRegistroAliados anterior = RegistroAliados[1];
    // The row is pointed at the character before the unit is built. The table outlives the test,
    // so the saved entry is copied back at the end and the row does not keep the address of a
    // local.
    RegistroAliados[1].bicho = &b;
    auto u = Unidad(b);
    MuerteCuenta* m = Cuenta(*u);
    b.tipoMotor = 6;
    u->aire = 2.0f;
    std::vector<int> ticksConImpacto;
    // Fourteen ticks are just enough for three impacts: the first at tick 2, when the reserve of 2
    // runs out, then 2 + 6 = 8 and 8 + 6 = 14.
    for (int tick = 1; tick <= 14; tick++) {
        // Comparing the list's size before and after the call tells whether this very tick brought
        // an impact, which the list alone could not show.
        const size_t antes = m->tipos.size();
        u->UpdateAire();
        if (m->tipos.size() > antes) ticksConImpacto.push_back(tick);
    }
    // Breath 2 lasts two ticks; then at once and every 6 ticks.
    EXPECT_EQ(ticksConImpacto, (std::vector<int>{2, 8, 14}));
    // Running out of breath is reported as an impact of kind 24, unlike freezing, which uses kind
    // 11.
    for (int32_t t : m->tipos) EXPECT_EQ(t, 24);

    // With the diving suit no impact comes and the breath does not drain.
    u->flagsUnidad |= 0x20;
    const size_t antes = m->tipos.size();
    u->UpdateAire();
    EXPECT_GE(u->aire, 0.0f);
    EXPECT_EQ(m->tipos.size(), antes);

    // Invulnerability stops the reserve.
    u->flagsUnidad = 0;
    u->aire = 0;
    GetEstadoPartida().invulnerableProtas = true;
    u->UpdateAire();
    EXPECT_EQ(m->tipos.size(), antes);
    u->QuitaBicho();
    RegistroAliados[1] = anterior;

    // A character without a breath value never drowns.
    Bicho otro("COMANDO");
    // Unlike b above, this character is not entered in RegistroAliados, so an empty reserve has no
    // consequence for it.
    auto v = Unidad(otro);
    MuerteCuenta* n = Cuenta(*v);
    otro.tipoMotor = 6;
    v->aire = 0;
    v->UpdateAire();
    EXPECT_TRUE(n->tipos.empty());
    v->QuitaBicho();
}

TEST_F(CondicionUsuarioTest, ElPerroNoSeAhoga) {
    Bicho b("VAZIRI");
    auto u = Unidad(b);
    MuerteCuenta* m = Cuenta(*u);
    b.tipoMotor = 6;
    u->aire = 0;
    // Ten ticks are longer than the 6 between two impacts, so an impact that came late would show
    // up as well.
    for (int i = 0; i < 10; i++) u->UpdateAire();
    EXPECT_TRUE(m->tipos.empty());
    u->QuitaBicho();
}

TEST_F(CondicionUsuarioTest, FrioSoloSinTrajeDeNieve) {
    struct Caso {
        int32_t escenario;
        uint32_t flagsUnidad;
        float frioMax;
        bool pierde;
    };
    // The suit rows cover the two masks separately: 0x80 for the snow uniform, and 0x160, which is
    // 0x100, 0x40 and 0x20 together, for the allied suit. The row with 0x20 alone shows that one
    // bit of that group is enough to stop the cold.
    const Caso casos[] = {
        {1, 0, 10.0f, true},      // cold scenario, no suit
        {0, 0, 10.0f, false},     // warm scenario
        {1, 0x80, 10.0f, false},  // snow uniform
        {1, 0x160, 10.0f, false}, // allied snow suit
        {1, 0x20, 10.0f, false},  // any bit of the allied suit
        {1, 0, -1.0f, false},     // a character that never freezes
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.escenario << " " << c.flagsUnidad << " " << c.frioMax);
        Bicho b("COMANDO");
        auto u = Unidad(b);
        b.escenario = c.escenario;
        // The flags are assigned and not or-ed, so what the unit set up for itself while attaching
        // cannot alter the case.
        u->flagsUnidad = c.flagsUnidad;
        u->frioMax = c.frioMax;
        u->frio = 5.0f;
        u->UpdateFrio();
        // Starting from 5, one tick gives 4 when the cold bites and 6 when the reserve recovers
        // below its maximum of 10. With a maximum of -1 neither happens and it stays at 5.
        EXPECT_FLOAT_EQ(u->frio, c.pierde ? 4.0f : c.frioMax > 5.0f ? 6.0f : 5.0f);
        u->QuitaBicho();
    }
    // Frozen: an impact of kind 11.
    Bicho b("COMANDO");
    auto u = Unidad(b);
    MuerteCuenta* m = Cuenta(*u);
    b.escenario = 1;
    u->frioMax = 10.0f;
    // The reserve starts empty in the cold scenario, so a single tick must already deliver the
    // impact, with no waiting period before the first one.
    u->frio = 0;
    u->UpdateFrio();
    EXPECT_EQ(m->tipos, (std::vector<int32_t>{11}));
    u->QuitaBicho();
}

TEST_F(CondicionUsuarioTest, AgarreColgadoYSinAgarre) {
    Bicho b("COMANDO");
    auto u = Unidad(b);
    b.tipoMotor = 3;
    u->agarreMax = 100.0f;
    u->agarre = 30.0f;
    // Hanging costs one point per tick: 30 - 26 = 4. The 26 calls also reach the point at which
    // the interface is notified, which is why the counter is checked below.
    for (int i = 0; i < 26; i++) u->UpdateAgarre();
    EXPECT_FLOAT_EQ(u->agarre, 4.0f);
    // With 4 of 100 points left the portrait shows the strained face, value 3 for both mood and
    // gesture.
    EXPECT_EQ(u->estadoInterfaz.humorRetrato, 3);
    EXPECT_EQ(u->estadoInterfaz.gestoRetrato, 3);
    // The interface was told after 26 ticks and the count starts again.
    EXPECT_EQ(u->contadorAgarre, 0);

    // State 43 drains only with the mark.
    b.tipoMotor = 43;
    // Without the mark the same state recovers a point, from 4 to 5. Once the mark is set the next
    // tick takes it back to 4.
    u->UpdateAgarre();
    EXPECT_FLOAT_EQ(u->agarre, 5.0f);
    u->estadoInterfaz.p.flagsMarca |= 0x20000;
    u->UpdateAgarre();
    EXPECT_FLOAT_EQ(u->agarre, 4.0f);

    // Empty: message 177 each tick, which reaches the current action.
    class AccionCaida : public AccionUsuario {
    public:
        // Counts message 177 only, so other messages reaching the action do not disturb the total.
        // Returning true reports the message as handled.
        bool OnMensaje(int32_t codigo, intptr_t) override {
            if (codigo == 177) veces++;
            return true;
        }
        int veces = 0;
    } accion;
    // The unit only borrows this local action, which is declared after the unit and so destroyed
    // before it. The pointer therefore has to go back to null before the test ends.
    u->accionActual = &accion;
    b.tipoMotor = 3;
    u->agarre = 0;
    for (int i = 0; i < 3; i++) u->UpdateAgarre();
    EXPECT_EQ(accion.veces, 3);
    u->accionActual = nullptr;
    u->QuitaBicho();
}

TEST_F(CondicionUsuarioTest, RetratoPorDificultad) {
    struct Caso {
        const char* nombre;
        int32_t dificultad;
        uint32_t estado;
        bool impacto;
        int32_t humor, gesto;
    };
    // From difficulty 1 upwards, state bits 0x1 and 0x20 give 7 for both values and win over an
    // impact, as the second row shows. At difficulty 0 the same bit changes nothing. An impact
    // alone touches only the gesture, which becomes 4, and the dog keeps a neutral portrait.
    const Caso casos[] = {
        {"COMANDO", 1, 0x1, false, 7, 7}, {"COMANDO", 2, 0x20, true, 7, 7}, {"COMANDO", 1, 0, true, 0, 4},
        {"COMANDO", 0, 0x1, false, 0, 0}, {"COMANDO", 0, 0, true, 0, 4},    {"VAZIRI", 2, 0x1, false, 0, 0},
        {"COMANDO", 1, 0, false, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.nombre << " " << c.dificultad << " " << c.estado);
        Bicho b(c.nombre);
        auto u = Unidad(b);
        GetEstadoPartida().dificultad = c.dificultad;
        // Both reserves are kept above zero because an empty one also produces gesture 4 and would
        // hide what the row is testing.
        u->aire = u->frio = 10.0f;
        b.flagsEstado |= c.estado;
        u->impactoEsteTick = c.impacto ? 1 : 0;
        u->ActualizaEstadoInterfaz();
        EXPECT_EQ(u->estadoInterfaz.humorRetrato, c.humor);
        EXPECT_EQ(u->estadoInterfaz.gestoRetrato, c.gesto);
        u->QuitaBicho();
    }
    // Out of breath shows the gesture too.
    Bicho b("COMANDO");
    auto u = Unidad(b);
    u->aire = 0;
    // The cold reserve stays filled, so the gesture below can come only from the empty breath.
    u->frio = 10.0f;
    u->ActualizaEstadoInterfaz();
    EXPECT_EQ(u->estadoInterfaz.gestoRetrato, 4);
    u->QuitaBicho();
}

// Each tick the character record gets the life gauges, so the portrait's life level follows the
// real life; and the owner, the window in use and the words of the weapons carried.
TEST_F(CondicionUsuarioTest, FichaDelPersonajeCadaTick) {
    struct Caso {
        int32_t vida;
        uint32_t estado;
        int32_t nivel;
    };
    // With no state bits the level follows the life left out of 100: 100 gives 0, 50 gives 3 and
    // 20 gives 4. The state bits take precedence: 0x1 gives level 1 with no life at all, and 0x20
    // gives level 2 although 40 points remain.
    const Caso casos[] = {{100, 0, 0}, {50, 0, 3}, {20, 0, 4}, {0, 0x1, 1}, {40, 0x20, 2}};
    GetEstadoPartida().dificultad = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.vida << " " << c.estado);
        Bicho b("COMANDO");
        auto u = Unidad(b);
        b.vidaMaxima = 100;
        b.vida = c.vida;
        b.flagsEstado |= c.estado;
        // The field is written directly, so Update runs in state 2 without going through SetEstado
        // and its side effects.
        u->estado = 2;
        u->Update();
        // The character's record lives inside the unit, so this pointer is valid only as long as
        // the unit is. The check is fatal because the level read next makes no sense with another
        // record.
        ASSERT_EQ(b.personaje, &u->personaje);
        EXPECT_EQ(GetNivelVida(&b), c.nivel);
        EXPECT_EQ(u->estadoInterfaz.nivelVida, c.nivel);
        u->QuitaBicho();
    }
    Bicho b("VAZIRI"), amo("COMANDO"), ventana("VENTANA"), pistola("PISTOLA"), rifle("RIFLE");
    pistola.tipo = TPB_PISTOLA;
    rifle.tipo = TPB_RIFLE_FRANCO;
    // The container is made by hand and owned by the test: it is filled before the unit is built,
    // then emptied, deleted and set to null at the end.
    b.contenido = new ContenidoBicho;
    b.contenido->Init(&b);
    ASSERT_EQ(b.contenido->Add(&pistola), 0);
    ASSERT_EQ(b.contenido->Add(&rifle), 0);
    auto u = Unidad(b);
    u->controlador = &amo;
    b.ventana = &ventana;
    u->ActualizaPersonaje();
    const Personaje& p = u->personaje;
    EXPECT_EQ(p.dueno, &amo);
    EXPECT_EQ(p.ventanaActual, &ventana);
    EXPECT_EQ(p.armaPistola, 1);
    // The sniper rifle counts under its own word and not as an ordinary rifle, so armaFusil must
    // stay at 0.
    EXPECT_EQ(p.armaFusilMirilla, 1);
    EXPECT_EQ(p.armaFusil, 0);
    EXPECT_EQ(p.armaBazooka + p.armaMetralleta + p.armaArpon, 0);
    EXPECT_EQ(p.idEscenario, -1);
    // b is the first of the locals declared together and so the last destroyed. Its window pointer
    // is cleared here because the window goes before it does.
    b.ventana = nullptr;
    u->controlador = nullptr;
    u->QuitaBicho();
    b.contenido->Remove(&pistola);
    b.contenido->Remove(&rifle);
    delete b.contenido;
    b.contenido = nullptr;
}

TEST_F(CondicionUsuarioTest, MensajesQueDescubrenElTraje) {
    struct Caso {
        const char* nombre;
        const char* traje;
        int32_t codigo;
        uint32_t estado;
        bool pierde;
    };
    // Message 88 takes off a uniform or the dress but leaves a snow suit on. Message 89 needs
    // state bit 0x4 and, besides, a spy or a character wearing the dress: the spy without the bit
    // keeps the uniform, and so does the ordinary character that has it.
    const Caso casos[] = {
        {"COMANDO", "[ .TIPOTRAJE UNIFORME ]", 88, 0, true},
        {"RAVEVUR", "[ .TIPOTRAJE VESTIDORAVEVUR ]", 88, 0, true},
        {"COMANDO", "[ .TIPOTRAJE TRAJENIEVE ]", 88, 0, false},
        {"ESPIA", "[ .TIPOTRAJE UNIFORME ]", 89, 0x4, true},
        {"ESPIA", "[ .TIPOTRAJE UNIFORME ]", 89, 0, false},
        {"RAVEVUR", "[ .TIPOTRAJE VESTIDORAVEVUR ]", 89, 0x4, true},
        // Neither a spy nor dressed: bit 0x4 alone is not enough.
        {"COMANDO", "[ .TIPOTRAJE UNIFORME ]", 89, 0x4, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.nombre << " " << c.traje << " " << c.codigo);
        Bicho b(c.nombre);
        auto u = Unidad(b);
        Traje t(Nodo(c.traje));
        u->PonTraje(&t.objeto);
        b.flagsEstado |= c.estado;
        u->Mensaje(c.codigo, 0);
        // Losing the suit and starting the blink go together: both must happen in the losing rows
        // and neither in the others.
        EXPECT_EQ(u->trajeActual == nullptr, c.pierde);
        EXPECT_EQ(u->parpadeoActivo != 0, c.pierde);
        u->QuitaBicho();
    }
}

// The dummy copies the character's detectable bit apart from the flags the world keeps on it: the
// character made undetectable and detectable again leaves its dummy registered and active.
TEST_F(CondicionUsuarioTest, ElDummyCopiaLaDetectabilidadSinTocarSusBanderas) {
    Dummy d;
    // These two bits belong to the world's bookkeeping of the dummy. They are compared as a whole
    // value, so any additional bit written into flags would fail the test too.
    const uint32_t listado = Dummy::FL_DUMMY_INSERTANDO_MUNDO | Dummy::FL_DUMMY_ACTIVO;
    d.flags = listado;
    Bicho b("COMANDO");
    b.dummy = &d;
    auto u = Unidad(b);
    u->ClearDetectable();
    EXPECT_EQ(d.flags, listado);
    // The copy of the detectable bit goes to percepcion, with the same value 0x2 that it has in
    // the character's visibility flags.
    EXPECT_EQ(d.percepcion & 0x2, 0u);
    EXPECT_FALSE(Detectable(b));
    u->SetDetectable();
    EXPECT_EQ(d.flags, listado);
    EXPECT_EQ(d.percepcion & 0x2, 0x2u);
    EXPECT_TRUE(Detectable(b));
    u->QuitaBicho();
    // The character only borrows the local dummy, so the link is cut before b is destroyed.
    b.dummy = nullptr;
}

TEST_F(CondicionUsuarioTest, InteraccionLiberaAlCautivo) {
    struct Caso {
        const char* nombre;
        uint32_t cautivo;
        bool vestida;
        uint32_t cautivoDespues;
        bool detectable;
    };
    // In the second row 0x24 is 0x20 and 0x4 together: one message removes the ties, 0x20, and
    // leaves 0x4 in place. The character becomes detectable even so. The two RAVEVUR rows differ
    // only in the dress, which keeps her undetectable after the release.
    const Caso casos[] = {
        {"COMANDO", 0x4, false, 0, true},
        // Tied and tortured: untying comes first.
        {"COMANDO", 0x24, false, 0x4, true},
        {"RAVEVUR", 0x4, true, 0, false},
        {"RAVEVUR", 0x4, false, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.nombre << " " << c.cautivo << " " << c.vestida);
        Bicho b(c.nombre);
        auto u = Unidad(b, "[ .EMPIEZA_INTERACTUABLE 1 .EMPIEZA_NO_SELECCIONADO 1 ]");
        // The captive bits are written after the unit is attached, since the description marks no
        // captivity. The next lines add what goes with it: undetectable, with state bit 0x2000.
        b.flagsCautivo = c.cautivo;
        u->ClearDetectable();
        b.flagsEstado |= 0x2000;
        // Only the flag for the dress is set, with no suit object behind it, because the flag is
        // enough for the release to treat her as dressed.
        if (c.vestida) u->flagsUnidad |= 0x40;
        u->Mensaje(235, 0);
        EXPECT_EQ(b.flagsCautivo, c.cautivoDespues);
        EXPECT_EQ(Detectable(b), c.detectable);
        // Bit 0x2000 has to mirror detectability: it survives exactly in the row where the
        // character stays hidden.
        EXPECT_EQ((b.flagsEstado & 0x2000) != 0, !c.detectable);
        // The description starts the character unselected, so this shows that the message itself
        // hands control over, even in the row where one captive bit remains.
        EXPECT_TRUE(Seleccionable(b));
        EXPECT_FALSE(b.flagsEstado & 0x800000);
        EXPECT_FALSE(b.flagsControl & 0x800);
        u->QuitaBicho();
    }
}

TEST_F(CondicionUsuarioTest, OcupacionDelEjecutor) {
    Bicho b("COMANDO");
    auto u = Unidad(b);
    // Message 93 hands out the executor's status record, whose first byte is the busy byte; a
    // null slot is left alone.
    ResultadoScript* estado = nullptr;
    // The argument is the address of the local pointer, passed as an integer; the unit writes the
    // record's address through it.
    u->Mensaje(93, reinterpret_cast<intptr_t>(&estado));
    ASSERT_EQ(estado, &u->GetEjecutorScript()->resultado);
    ASSERT_EQ(static_cast<void*>(estado), static_cast<void*>(&estado->valido));
    u->Mensaje(93, 0);
    // The record is asked for only once. The same pointer shows both later state changes, so the
    // caller holds the live record and not a copy.
    u->SetEstado(2);
    EXPECT_EQ(estado->valido, 1);
    u->SetEstado(0);
    EXPECT_EQ(estado->valido, 0);
    u->QuitaBicho();
}

TEST_F(CondicionUsuarioTest, ElPerroAvisaALasMinasCercanas) {
    Bicho perro("VAZIRI"), cerca("MINA1"), lejos("MINA2"), otraSala("MINA3"), caja("CAJA");
    cerca.tipo = 39;
    lejos.tipo = 40;
    otraSala.tipo = 39;
    caja.tipo = 20;
    // These two positions frame the limit: with the dog at its default position, 99 counts as near
    // and 100 already as far. The third mine does not move at all and is ruled out by its scenario
    // alone.
    cerca.pos[0] = 99.0f;
    lejos.pos[0] = 100.0f;
    otraSala.escenario = 1;
    ComporEco ecos[4];
    Bicho* bichos[] = {&cerca, &lejos, &otraSala, &caja};
    // The recorders follow the order of bichos, so index 0 is the near mine, 1 the far one, 2 the
    // one in the other scenario and 3 the crate.
    for (int i = 0; i < 4; i++) bichos[i]->compor = &ecos[i];
    RegistraBichos(mundo, {&perro, &cerca, &lejos, &otraSala, &caja});
    auto u = Unidad(perro);
    u->UpdateTrampasPerro();
    // Code 245 goes to a mine within reach and 246 to one that is not, so distant mines are told
    // as well. The crate, of type 20, hears nothing.
    EXPECT_EQ(ecos[0].codigos, (std::vector<int32_t>{245}));
    EXPECT_EQ(ecos[1].codigos, (std::vector<int32_t>{246}));
    EXPECT_EQ(ecos[2].codigos, (std::vector<int32_t>{246}));
    EXPECT_TRUE(ecos[3].codigos.empty());
    u->QuitaBicho();
    // Nobody else sends them.
    Bicho comando("COMANDO");
    auto v = Unidad(comando);
    v->UpdateTrampasPerro();
    // The size is still 1 from the dog's call, which shows that the second unit sent nothing to
    // the near mine.
    EXPECT_EQ(ecos[0].codigos.size(), 1u);
    v->QuitaBicho();
    // The recorders are declared after these entities and destroyed before them, so the links must
    // be cut first.
    for (Bicho* b : bichos) b->compor = nullptr;
    VaciaBichos(mundo);
}

TEST_F(CondicionUsuarioTest, OrdenesDeExamen) {
    constexpr uint32_t kExaminado = 0x2000000;
    Bicho b("COMANDO"), aliado("ESPIA"), soldado("SOLDADO");
    auto u = Unidad(b);
    Orden abre;
    // Order 343 opens the examination, and its reference 0 names the optional second character.
    abre.tipo = 343;
    abre.SetRef(0, &aliado);
    u->OnOrden(abre);
    EXPECT_TRUE(b.flagsEstado & kExaminado);
    EXPECT_TRUE(aliado.flagsEstado & kExaminado);
    // Already examined: nothing more is marked.
    aliado.flagsEstado &= ~kExaminado;
    u->OnOrden(abre);
    EXPECT_FALSE(aliado.flagsEstado & kExaminado);
    // Only an allied second character is marked.
    b.flagsEstado &= ~kExaminado;
    abre.SetRef(0, &soldado);
    u->OnOrden(abre);
    EXPECT_TRUE(b.flagsEstado & kExaminado);
    EXPECT_FALSE(soldado.flagsEstado & kExaminado);

    // Stopping with no action running (the window opened from the portrait) goes to the generic
    // dispatch and clears the mark: the window opens again.
    Orden deja;
    deja.tipo = 97;
    u->OnOrden(deja);
    EXPECT_FALSE(b.flagsEstado & kExaminado);
    // This time there is no second character: a null reference is accepted and only the unit
    // itself is marked.
    abre.SetRef(0, nullptr);
    u->OnOrden(abre);
    EXPECT_TRUE(b.flagsEstado & kExaminado);
    // With another action running the mark is cleared.
    AccionUsuario otra;
    u->accionActual = &otra;
    u->OnOrden(deja);
    EXPECT_FALSE(b.flagsEstado & kExaminado);
    u->accionActual = nullptr;
    u->QuitaBicho();

    // The dog clears its mark at once.
    Bicho perro("VAZIRI");
    auto p = Unidad(perro);
    perro.flagsEstado |= kExaminado;
    p->OnOrden(deja);
    EXPECT_FALSE(perro.flagsEstado & kExaminado);
    p->QuitaBicho();
}

TEST_F(CondicionUsuarioTest, RotarUnaPilaDeUniformes) {
    Bicho b("COMANDO");
    auto u = Unidad(b);
    Traje uniformes(Nodo("[ .TIPOTRAJE UNIFORME .NUMUNIDADES 1 ]"));
    Traje nieve(Nodo("[ .TIPOTRAJE TRAJENIEVE .NUMUNIDADES 1 ]"));
    for (Traje* t : {&uniformes, &nieve}) {
        DatosTraje& d = t->compor.GetDatos();
        // The description gives the stack one unit, so slot 0 is in use and can be overwritten.
        // With 7 added behind it the stack reads 5, 7, and one turn brings 7 to the front.
        d.Uniformes()[0] = 5;
        ASSERT_TRUE(d.AddUniforme(7));
    }
    Orden rota;
    rota.tipo = 62;
    // Held by nobody: nothing turns.
    rota.SetRef(0, &uniformes.objeto);
    u->OnOrden(rota);
    EXPECT_EQ(uniformes.compor.GetDatos().GetUniforme(), 5);
    // The order acts only on a stack whose container is the unit's own character, which is the one
    // thing changed since the previous attempt.
    uniformes.objeto.contenedor = &b;
    u->OnOrden(rota);
    EXPECT_EQ(uniformes.compor.GetDatos().GetUniforme(), 7);
    // Only uniforms turn.
    nieve.objeto.contenedor = &b;
    rota.SetRef(0, &nieve.objeto);
    u->OnOrden(rota);
    EXPECT_EQ(nieve.compor.GetDatos().GetUniforme(), 5);
    uniformes.objeto.contenedor = nieve.objeto.contenedor = nullptr;
    u->QuitaBicho();
}

TEST_F(CondicionUsuarioTest, AgacharseQuitaElVestidoARavevur) {
    // The action class is looked up by name because its index depends on the registration order.
    // The starting value, one past the last index, stands for not found.
    uint32_t indice = RegistroAU::GetNumClases();
    for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
        if (!std::strcmp(RegistroAU::GetNombre(i), "AUCambiarPostura")) indice = i;
    for (const char* nombre : {"RAVEVUR", "COMANDO"}) {
        SCOPED_TRACE(nombre);
        Bicho b(nombre);
        EstadoLogico postura;
        // Already crouched: no posture change has to start.
        postura.actual = 5;
        // The posture is attached before the unit is built, so the unit sees a crouched character
        // from the start.
        b.estadoLogico = &postura;
        auto u = Unidad(b);
        ASSERT_NE(u->CreaAccionIndice(indice), nullptr);
        Traje vestido(Nodo("[ .TIPOTRAJE VESTIDORAVEVUR ]"));
        u->PonTraje(&vestido.objeto);
        Orden agachate;
        agachate.tipo = 23;
        u->OnOrden(agachate);
        const bool ravevur = !std::strcmp(nombre, "RAVEVUR");
        // Putting the dress on sets unit bit 0x40 for either character. Crouching takes off both
        // the suit and the bit for RAVEVUR, while the other one keeps them. State bit 0x80 is
        // expected for both.
        EXPECT_EQ(u->trajeActual == nullptr, ravevur);
        EXPECT_EQ((u->flagsUnidad & 0x40) == 0, ravevur);
        EXPECT_TRUE(b.flagsEstado & 0x80);
        u->QuitaBicho();
        b.estadoLogico = nullptr;
    }
}

namespace {

// The drama queue and the interface selections the unit asks for.
struct ServiciosDrama : ServiciosPartida {
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void SelectBicho(Bicho*, int32_t tipo) override { selecciones.push_back(tipo); }
    int32_t AddEventoDrama(Bicho*, int32_t tipo, Bicho*) override {
        tipos.push_back(tipo);
        return int32_t(tipos.size());
    }
    void RemoveEventoDrama(int32_t id) override { quitados.push_back(id); }
    int32_t AddEventoCamara(Bicho*) override { return 100 + int32_t(++camaras); }
    // A null character never matches, so with enCola left null the queue reports itself free for
    // everybody.
    bool HasEventoDrama(const Bicho* b) override { return b && b == enCola; }
    void AbreExamen(Bicho* a, Bicho* b) override { examenes.push_back({a, b}); }
    std::vector<int32_t> tipos, quitados, selecciones;
    int32_t camaras = 0;
    const Bicho* enCola = nullptr;
    std::vector<std::pair<Bicho*, Bicho*>> examenes;
};

} // namespace

TEST_F(CondicionUsuarioTest, UnImpactoRegistraUnEventoDramaticoDe165Ticks) {
    ServiciosDrama servicios;
    ServiciosPartida* anteriores = GetServiciosPartida();
    // The services are reached through a global pointer, so the previous ones are saved and put
    // back before this local object is destroyed.
    SetServiciosPartida(&servicios);
    Bicho b("COMANDO");
    auto u = Unidad(b);
    // The returned pointer is not needed. The replacement is there so that the two impacts below
    // are merely recorded by the death component.
    Cuenta(*u);
    PlantillaOrden plantilla;
    plantilla.Set(3);
    MensajeImpacto m;
    m.plantilla = &plantilla;
    u->Mensaje(5, reinterpret_cast<intptr_t>(&m));
    // A second impact while the event lasts registers nothing.
    u->Mensaje(5, reinterpret_cast<intptr_t>(&m));
    EXPECT_EQ(servicios.tipos, (std::vector<int32_t>{5}));
    // The boundary is checked from both sides: after 164 ticks nothing has been removed, and the
    // 165th removes event 1.
    for (int i = 0; i < 164; i++) u->UpdateEventoDrama();
    EXPECT_TRUE(servicios.quitados.empty());
    u->UpdateEventoDrama();
    EXPECT_EQ(servicios.quitados, (std::vector<int32_t>{1}));
    EXPECT_FALSE(u->dramaActivo);

    // Hanging on with grip left: the interface is told every 26 ticks.
    b.tipoMotor = 3;
    u->agarreMax = u->agarre = 100.0f;
    // 52 ticks are two full periods of 26, hence two selections of kind 8. The grip falls from 100
    // to 48, so it never runs out along the way.
    for (int i = 0; i < 52; i++) u->UpdateAgarre();
    EXPECT_EQ(servicios.selecciones, (std::vector<int32_t>{8, 8}));
    SetServiciosPartida(anteriores);
    u->QuitaBicho();
}

// A camera shot replaces the registered event: 30 ticks for kind 0, 97 for kind 1; a drama event
// (kind 2) waits while the shot lasts.
TEST_F(CondicionUsuarioTest, PlanosDeCamaraSustituyenElEvento) {
    ServiciosDrama servicios;
    ServiciosPartida* anteriores = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    Bicho b("COMANDO");
    auto u = Unidad(b);
    u->SetEventoDrama(nullptr, 2, 0);
    ASSERT_EQ(u->dramaEvento, 1);
    // Kind 0 does not wait for the drama event: it removes id 1 and registers the first camera
    // event, 101.
    u->SetEventoDrama(nullptr, 0, 0);
    EXPECT_EQ(servicios.quitados, (std::vector<int32_t>{1}));
    EXPECT_EQ(u->dramaEvento, 101);
    EXPECT_EQ(u->dramaTicks, 30);
    u->SetEventoDrama(nullptr, 2, 0);
    EXPECT_EQ(servicios.tipos.size(), 1u);
    // A shot gives way to another shot, unlike the drama event just before: 101 is removed
    // although its 30 ticks have not run.
    u->SetEventoDrama(nullptr, 1, 0);
    EXPECT_EQ(servicios.quitados, (std::vector<int32_t>{1, 101}));
    EXPECT_EQ(u->dramaEvento, 102);
    for (int i = 0; i < 96; i++) u->UpdateEventoDrama();
    EXPECT_TRUE(u->dramaActivo);
    u->UpdateEventoDrama();
    EXPECT_FALSE(u->dramaActivo);
    EXPECT_EQ(servicios.quitados.back(), 102);
    SetServiciosPartida(anteriores);
    u->QuitaBicho();
}

// A drama event waits while the drama manager already shows the character, or the vehicle it
// rides in.
TEST_F(CondicionUsuarioTest, EventoDramaticoEsperaSiElGestorYaTieneAlPersonaje) {
    ServiciosDrama servicios;
    ServiciosPartida* anteriores = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    Bicho b("COMANDO"), coche("COCHE");
    auto u = Unidad(b);
    // The character is inside the vehicle in both rounds; what changes is which of the two the
    // queue is already showing.
    for (const Bicho* ocupado : {static_cast<const Bicho*>(&b), static_cast<const Bicho*>(&coche)}) {
        b.dentroDe = &coche;
        servicios.enCola = ocupado;
        u->SetEventoDrama(nullptr, 2, 0);
        EXPECT_TRUE(servicios.tipos.empty());
        EXPECT_FALSE(u->dramaActivo);
    }
    servicios.enCola = nullptr;
    u->SetEventoDrama(nullptr, 2, 0);
    // Requests turned down in the loop are not kept for later: after two refusals and one success
    // the list holds a single event.
    EXPECT_EQ(servicios.tipos, (std::vector<int32_t>{5}));
    EXPECT_TRUE(u->dramaActivo);
    b.dentroDe = nullptr;
    SetServiciosPartida(anteriores);
    u->QuitaBicho();
}

// In a network game opening the inventory locks the issuing player's characters, and stopping the
// examination frees the character's player's again; the view opens only for the local player.
TEST_F(CondicionUsuarioTest, ExamenEnRedBloqueaYDesbloqueaAliados) {
    constexpr uint32_t kExaminado = 0x2000000;
    ServiciosDrama servicios;
    ServiciosPartida* anteriores = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    Bicho comando("COMANDO"), espia("ESPIA"), franco("FRANCOTIRADOR"), perro("VAZIRI");
    RegistraBichos(mundo, {&comando, &espia, &franco, &perro});
    InitRegistroAliados();
    EstadoPartida& red = GetEstadoPartida();
    red.red = true;
    red.jugadorLocal = 1;
    // Every slot is first set to -1, so that only the three characters assigned below have a
    // player and no earlier value counts.
    for (int32_t& c : red.controladores) c = -1;
    red.controladores[GetIndicePersonajeRed("COMANDO")] = 1;
    red.controladores[GetIndicePersonajeRed("ESPIA")] = 1;
    red.controladores[GetIndicePersonajeRed("FRANCOTIRADOR")] = 2;
    auto u = Unidad(comando);
    Orden abre;
    abre.tipo = 343;
    abre.jugador = 1;
    abre.SetRef(0, &espia);
    u->OnOrden(abre);
    // Player 1 controls comando and espia, so both are locked by the order, while franco belongs
    // to player 2 and stays free.
    EXPECT_EQ(comando.noSeleccionable, 1);
    EXPECT_EQ(espia.noSeleccionable, 1);
    EXPECT_EQ(franco.noSeleccionable, 0);
    EXPECT_TRUE(comando.flagsEstado & kExaminado);
    EXPECT_TRUE(espia.flagsEstado & kExaminado);
    ASSERT_EQ(servicios.examenes.size(), 1u);
    EXPECT_EQ(servicios.examenes[0], std::make_pair(&comando, &espia));

    // Stopping while another action runs: the player's characters are free again.
    Orden deja;
    deja.tipo = 97;
    AccionUsuario otra;
    u->accionActual = &otra;
    // The borrowed action is in place only during this call, and the pointer is cleared right
    // after it.
    u->OnOrden(deja);
    u->accionActual = nullptr;
    EXPECT_EQ(comando.noSeleccionable, 0);
    EXPECT_EQ(espia.noSeleccionable, 0);
    EXPECT_FALSE(comando.flagsEstado & kExaminado);

    // A locked character opens nothing; another player's order locks that player's characters
    // and opens no view here.
    comando.noSeleccionable = 1;
    u->OnOrden(abre);
    EXPECT_FALSE(comando.flagsEstado & kExaminado);
    comando.noSeleccionable = 0;
    // The same unit now carries an order from player 2. That player's franco gets locked, comando
    // does not, and the number of opened views stays at 1 because the local player is 1.
    abre.jugador = 2;
    abre.SetRef(0, nullptr);
    u->OnOrden(abre);
    EXPECT_EQ(franco.noSeleccionable, 1);
    EXPECT_EQ(comando.noSeleccionable, 0);
    EXPECT_EQ(servicios.examenes.size(), 1u);
    u->QuitaBicho();

    // The dog answers to its controlling character's player.
    auto p = Unidad(perro);
    // The dog's player is found through its controller, here franco of player 2. Franco is still
    // locked from the step before, so stopping has something to release.
    p->controlador = &franco;
    perro.flagsEstado |= kExaminado;
    p->OnOrden(deja);
    EXPECT_FALSE(perro.flagsEstado & kExaminado);
    EXPECT_EQ(franco.noSeleccionable, 0);
    p->controlador = nullptr;
    p->QuitaBicho();

    // Outside a network game nobody is locked, and the local player's view opens.
    red.red = false;
    // The order's player and the local player are both 0 here, which is the match that lets the
    // view open a second time.
    red.jugadorLocal = 0;
    Bicho raso("COMANDO");
    auto v = Unidad(raso);
    abre.jugador = 0;
    v->OnOrden(abre);
    EXPECT_EQ(raso.noSeleccionable, 0);
    EXPECT_EQ(servicios.examenes.size(), 2u);
    v->QuitaBicho();
    SetServiciosPartida(anteriores);
    ClearRegistroAliados();
    VaciaBichos(mundo);
}

// The dog a character carries is set down at its side (at its vehicle's when inside one) and told
// so; not in deep water of kind 4, nor when the character carries no dog.
TEST_F(CondicionUsuarioTest, SoltarAlPerro) {
    Bicho b("COMANDO"), perro("VAZIRI"), coche("COCHE");
    ComporEco eco;
    ASSERT_EQ(perro.SetComportamiento(&eco), 0);
    RegistraBichos(mundo, {&b, &perro});
    InitRegistroAliados();
    auto u = Unidad(b);
    // Anything the dog received while the unit was being set up is discarded, so only the messages
    // from setting it down are counted.
    eco.codigos.clear();
    PoligonoSuelo agua;
    agua.tipoSuelo = 4;
    b.pos[0] = 100, b.pos[1] = 50;
    coche.pos[0] = 300, coche.escenario = 1;
    // The rows run in order on the same dog, so mensajes is a running total. The first two leave
    // it at x = 0 with no message: no dog carried, then water of kind 4. The third puts it at the
    // character's 100, and the last at the vehicle's 300 although the character is still at 100.
    struct Caso {
        bool lleva;
        PoligonoSuelo* suelo;
        Bicho* dentro;
        float x;
        size_t mensajes;
    } casos[] = {{false, nullptr, nullptr, 0, 0},
                 {true, &agua, nullptr, 0, 0},
                 {true, nullptr, nullptr, 100, 1},
                 {true, nullptr, &coche, 300, 2}};
    for (const Caso& c : casos) {
        // Bit 0x10000000 of this word is what says that the character is carrying the dog.
        u->estadoInterfaz.p.flagsObjetos2 = c.lleva ? 0x10000000u : 0u;
        b.poligono = c.suelo;
        b.dentroDe = c.dentro;
        u->SueltaPerro();
        EXPECT_FLOAT_EQ(perro.pos[0], c.x);
        EXPECT_EQ(eco.codigos.size(), c.mensajes);
    }
    // The dog takes over the scenario as well as the position; 1 is the vehicle's, while the
    // character was not moved there.
    EXPECT_EQ(perro.escenario, 1);
    EXPECT_EQ(eco.codigos, (std::vector<int32_t>{198, 198}));
    b.poligono = nullptr;
    b.dentroDe = nullptr;
    perro.compor = nullptr;
    u->QuitaBicho();
    ClearRegistroAliados();
    VaciaBichos(mundo);
}

TEST_F(CondicionUsuarioTest, NombresDeNecesidadYTextoDeAccion) {
    struct Caso {
        uint32_t tipo;
        int32_t palabra0, palabra2;
        const char* nombre;
    };
    // Type 80 is named by word 0 and type 16 by word 2, while types 111, 61 and 8 need no word at
    // all. Values without a name, such as 6 and 99 for type 16, and types not covered, such as 4,
    // must give null.
    const Caso casos[] = {
        {80, 1, 0, "TRAJE_BUCEO"}, {80, 3, 0, "SEDUCCION"},
        {80, 5, 0, "FRIO"},        {80, 4, 0, "UNIFORME_ALEMAN"},
        {16, 0, 1, "PISTOLA"},     {16, 0, 2, "RIFLE_FRANCOTIRADOR"},
        {16, 0, 7, "BAZOOKA"},     {16, 0, 6, nullptr},
        {16, 0, 99, nullptr},      {111, 0, 0, "BOMBA_HUMO"},
        {61, 0, 0, "ARPON"},       {8, 0, 0, "ALEMANES"},
        {4, 0, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.palabra0 << " " << c.palabra2);
        Bicho o("OBJETO");
        DatosEspecificos d;
        d.palabras[0] = c.palabra0;
        d.palabras[2] = c.palabra2;
        o.tipo = c.tipo;
        o.datosTipo = &d;
        const char* n = ComporUsuario::GetNombreNecesidad(&o);
        if (c.nombre)
            EXPECT_STREQ(n, c.nombre);
        else
            EXPECT_EQ(n, nullptr);
        // The data is a local declared after the object and destroyed before it, so the object
        // must not keep its address.
        o.datosTipo = nullptr;
    }
    EXPECT_EQ(ComporUsuario::GetNombreNecesidad(nullptr), nullptr);

    Bicho b("COMANDO");
    auto u = Unidad(b);
    // The buffer is exactly as large as needed: the seven letters of the expected text and its
    // terminator.
    char texto[8];
    u->GetTextoAccion(texto, sizeof texto);
    EXPECT_STREQ(texto, "Ninguna");
    u->QuitaBicho();
}

// An order for an action the character's list lacks is refused: the refusal gesture and the "no"
// voice reply, and no action starts.
TEST_F(CondicionUsuarioTest, OrdenSinSuAccionEnLaListaSeRechaza) {
    ServiciosDrama servicios;
    ServiciosPartida* anteriores = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    constexpr int32_t kPonerseTraje = 263;
    // The order must correspond to some action; otherwise it would be the harmless case at the end
    // of this test and the refusal would prove nothing.
    ASSERT_NE(GetAccionDeOrden(kPonerseTraje), 0);
    Bicho b("COMANDO");
    auto u = Unidad(b);
    Orden o;
    o.tipo = kPonerseTraje;
    u->OnOrden(o);
    EXPECT_EQ(u->estadoInterfaz.gestoRetrato, 5);
    EXPECT_EQ(u->accionActual, nullptr);
    // The voice reply comes once the death component reports the character fit.
    servicios.selecciones.clear();
    // The same order is sent again with an empty list of selections, so the 3 found next, the
    // refusal voice, belongs to this second attempt alone.
    u->OnOrden(o);
    EXPECT_EQ(servicios.selecciones, (std::vector<int32_t>{3}));
    // An order that names no action (a plain stop with nothing running) is not refused.
    u->estadoInterfaz.gestoRetrato = 0;
    servicios.selecciones.clear();
    Orden nada;
    nada.tipo = 0;
    // This goes straight to the generic dispatch with an order of type 0, skipping whatever
    // OnOrden does beforehand.
    u->DespachaOrden(nada);
    EXPECT_EQ(u->estadoInterfaz.gestoRetrato, 0);
    EXPECT_TRUE(servicios.selecciones.empty());
    u->QuitaBicho();
    SetServiciosPartida(anteriores);
}
