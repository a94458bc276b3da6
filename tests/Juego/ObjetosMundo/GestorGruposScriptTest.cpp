// The world's script groups: reading the section, lookups, moving members, ticking and the saved form.
#include "Juego/ObjetosMundo/GestorGruposScript.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/GestorEspeciales.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/EventosMision.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The key ABCD of the section below as a number, first letter in the highest byte.
constexpr uint32_t kABCD = 0x41424344u;

// A member that starts whatever it is given and records it.
class SoldadoDeGrupo : public Bicho {
public:
    // The token is the name by which the section's .MIEMBROS lists find the creature.
    explicit SoldadoDeGrupo(const char* token) : Bicho(token) {}
    // Plays the creature's side of the talk with its group. For the state event the parameter is
    // the address of a pointer to fill in; for the launch event it is a request to answer by
    // setting iniciada. Other events are ignored.
    void NotifyEvento(int32_t evento, intptr_t p) override {
        if (evento == ListaMiembros::kEventoEstadoScript) *reinterpret_cast<ResultadoScript**>(p) = &estado;
        if (evento == GrupoScript::kEventoLanzaScript) {
            auto* r = reinterpret_cast<PeticionScript*>(p);
            lanzados.push_back(r->programa);
            r->iniciada = 1;
            // Nothing here clears the program again, so the script looks as if it were still
            // running for as long as the creature lives.
            estado.programaActual = r->programa;
        }
    }
    // Its address is handed to the groups, so the creature must outlive the managers that asked
    // for it.
    ResultadoScript estado;
    // Shared by all managers of a test, since they use the same three creatures.
    std::vector<Script*> lanzados;
};

// GUARDIA's group script launches RONDA, installs a handler that jumps to SUB on event ABCD, and
// then waits. SUB raises ALERTA, so that flag is the visible sign that the handler ran. The
// binding of WXYZ names an undeclared variable on purpose.
const char* const kSeccion =
    "[ .VARIABLES ( TDS_BOOL alarma TDS_NUMERO cuenta ) .VAR_EVENTOS ( ( ABCD alarma ) ( WXYZ nada ) ) "
    ".LISTA_GRUPOS ( "
    "[ .NOMBRE GUARDIA .FLAGS_CONFIGURABLES_EP ( ALERTA ) .MIEMBROS ( UNO DOS ) "
    "  .SCRIPTS ( [ .NOMBRE RONDA .ORDENES ( ! ESPERAR_INFINITO ) ] ) "
    "  .SCRIPT_DE_GRUPO [ .ORDENES ( ! LANZAR_SCRIPT RONDA ! ON_GOSUB SUB ( EVENTO ABCD ) ! ESPERAR_TIEMPO 5 "
    "  ! ESPERAR_INFINITO ! : SUB ! ACTIVA_FLAGS ( ALERTA ) ! RETURN ) ] ] "
    "[ .NOMBRE RESERVA .MIEMBROS ( TRES ) .SCRIPT_DE_GRUPO [ .ORDENES ( ! ESPERAR_INFINITO ) ] ] ) ]";

class GestorGrupos : public PruebaNodosMsb {
protected:
    // The order matters: the world must be global and hold the mission and the creatures before a
    // manager is loaded, because members are found by name and Start registers events with the
    // mission.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.mision = &mision;
        ASSERT_EQ(mision.Load(nullptr), 0);
        RegistraBichos(mundo, {&uno, &dos, &tres});
    }
    // The managers go first, while the world, the mission and the creatures their groups refer to
    // are still in place. Deleting gestoresMapa also destroys a manager that a test stored in it.
    void TearDown() override {
        gestores.clear();
        VaciaBichos(mundo);
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // A fresh manager read from the text and started; it lives until the test ends.
    GestorGruposScript& Nuevo(const char* texto = kSeccion) {
        // Kept by unique_ptr so that references already returned stay valid when the vector grows;
        // several tests hold two managers at once.
        gestores.push_back(std::make_unique<GestorGruposScript>());
        GestorGruposScript& g = *gestores.back();
        // EXPECT rather than ASSERT, as this function must return a reference even after a
        // failure.
        EXPECT_EQ(g.Load(Nodo(texto)), 0);
        EXPECT_EQ(g.Start(), 0);
        return g;
    }
    // The bytes of a manager's saved form.
    std::vector<uint8_t> Guarda(GestorGruposScript& g) {
        // Serializa takes 1 to write and 0 to read.
        StreamBytes s;
        EXPECT_EQ(g.Serializa(1, &s), 0);
        return s.datos;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    EventosMision registro;
    std::vector<std::unique_ptr<GestorGruposScript>> gestores;
    // Declared last and therefore destroyed first, which is why TearDown has to empty the world's
    // list and the managers beforehand.
    SoldadoDeGrupo uno{"UNO"}, dos{"DOS"}, tres{"TRES"};
};

TEST_F(GestorGrupos, LeeArrancaYActualiza) {
    GestorGruposScript& g = Nuevo();
    ASSERT_EQ(g.GetNumGrupos(), 2);
    EXPECT_TRUE(g.cargado);
    int32_t indice = -1;
    // Names are matched in any case, and the position is returned through the second argument.
    EXPECT_EQ(g.GetGrupo("reserva", &indice), g.GetGrupoN(1));
    EXPECT_EQ(indice, 1);
    EXPECT_EQ(g.GetGrupoN(2), nullptr);
    EXPECT_EQ(g.GetGrupo("OTRO", &indice), nullptr);
    // A failed lookup overwrites the index left by the earlier one with -1.
    EXPECT_EQ(indice, -1);
    EXPECT_EQ(g.GetGrupoDeBicho(&tres, &indice), g.GetGrupoN(1));
    EXPECT_EQ(indice, 1);
    GrupoScript* guardia = g.GetGrupoN(0);
    // The group's variables have the manager's as their parent, which links the section's shared
    // variables to each group's own.
    EXPECT_EQ(guardia->variables.padre, &g.variables);
    EXPECT_TRUE(mision.IsReceptorEventoGrupo(int32_t(kABCD), guardia)) << "Start registers the events";

    // One tick runs the script from its start up to the first wait, so both the launch and the
    // handler are done when it returns.
    g.Actualiza();
    ASSERT_EQ(uno.lanzados.size(), 1u);
    EXPECT_EQ(uno.lanzados[0], guardia->GetScript(0));
    // LANZAR_SCRIPT is met by one member: once UNO accepts, DOS is not asked.
    EXPECT_TRUE(dos.lanzados.empty());
    EXPECT_EQ(guardia->numManejadores, 1);

    // The event bindings: a declared flag follows its event; an undeclared name binds nothing.
    ASSERT_EQ(g.varEventos.size(), 2u);
    EXPECT_EQ(g.varEventos[0].evento, int32_t(kABCD));
    // The binding is kept with -1 instead of being dropped, so the list still has two elements.
    EXPECT_EQ(g.varEventos[1].variable, -1);
    const Variable* alarma = g.variables.GetValor(g.variables.FindIndice("alarma"));
    ASSERT_NE(alarma, nullptr);
    EXPECT_FALSE(alarma->valor->EsCierto());
    g.OnEvento(int32_t(kABCD));
    EXPECT_TRUE(alarma->valor->EsCierto());
}

TEST_F(GestorGrupos, LosEventosDeLaMisionLleganALasVariables) {
    // Stored in the world rather than made with Nuevo, because the mission has to reach the
    // manager on its own when it launches an event.
    mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
    GestorGruposScript& g = *mundo.gestoresMapa->gruposScript;
    // The captured output is thrown away; it just keeps load messages out of the test log.
    testing::internal::CaptureStderr();
    ASSERT_EQ(g.Load(Nodo(kSeccion)), 0);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(g.Start(), 0);
    // The handler is installed by this tick; without it the event below would set the variable but
    // find nothing to jump to in the group.
    g.Actualiza();
    const Variable* alarma = g.variables.GetValor(g.variables.FindIndice("alarma"));
    // A neighbouring key, ABCE, shows that the variable follows its own event and not any event.
    mision.LanzaEvento(int32_t(kABCD) + 1);
    EXPECT_FALSE(alarma->valor->EsCierto());
    mision.LanzaEvento(int32_t(kABCD));
    EXPECT_TRUE(alarma->valor->EsCierto());
    // The event is only noted when it arrives; the jump to SUB and its flag command run on the
    // ticks after it.
    g.Actualiza();
    g.Actualiza();
    EXPECT_EQ(g.GetGrupoN(0)->flagsEstado, g.GetGrupoN(0)->GetMascaraFlag("ALERTA")) << "and to the groups";
}

TEST_F(GestorGrupos, SeccionesSinGruposYFallos) {
    struct Caso {
        const char* texto;
        int resultado;
        int32_t grupos;
    };
    // Disabled groups and a missing list both load as an empty section. A name repeated in another
    // case, a group without its script and a group without a name fail the whole load, and groups
    // read before the fault are dropped too: A is gone in the third case.
    const Caso casos[] = {
        {"[ .DESACTIVAR_GRUPOS 1 .LISTA_GRUPOS ( [ .NOMBRE A .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ] "
         "[ .NOMBRE B .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ] [ .NOMBRE C .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ] "
         ") ]",
         0, 0},
        {"[ .LISTA_GRUPOS ( [ .NOMBRE Guardia .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ] "
         "[ .NOMBRE GUARDIA .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ] ) ]",
         1, 0},
        {"[ .LISTA_GRUPOS ( [ .NOMBRE A .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ] [ .NOMBRE B ] ) ]", 1, 0},
        {"[ .LISTA_GRUPOS ( [ .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ] ) ]", 1, 0},
        {"[ .OTRA 1 ]", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        GestorGruposScript g;
        testing::internal::CaptureStderr();
        EXPECT_EQ(g.Load(Nodo(c.texto)), c.resultado);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.GetNumGrupos(), c.grupos);
        // Exactly one of the two marks is set after a load, matching its result.
        EXPECT_EQ(g.cargado, c.resultado == 0);
        EXPECT_EQ(g.fallido, c.resultado != 0);
        EXPECT_EQ(g.GetGrupo("A"), nullptr);
        EXPECT_EQ(g.GetGrupoN(0), nullptr);
    }
    GestorGruposScript vacio;
    // A mission without the section at all passes a null node, and this counts as loaded.
    EXPECT_EQ(vacio.Load(nullptr), 0);
    EXPECT_TRUE(vacio.cargado);
}

TEST_F(GestorGrupos, MueveMiembrosEntreGrupos) {
    GestorGruposScript& g = Nuevo();
    GrupoScript* guardia = g.GetGrupoN(0);
    GrupoScript* reserva = g.GetGrupoN(1);
    // The creature leaves its current group before it joins the named one, so it is never in two.
    g.CambiaMiembroDeGrupo(&tres, "GUARDIA");
    EXPECT_EQ(g.GetGrupoDeBicho(&tres), guardia);
    EXPECT_EQ(reserva->miembros.GetNum(), 0);
    g.CambiaMiembroDeGrupo(&tres, "NINGUNO");
    EXPECT_EQ(g.GetGrupoDeBicho(&tres), nullptr) << "an unknown group only removes";
    g.CambiaMiembroDeGrupo(&tres, "RESERVA");
    EXPECT_EQ(g.GetGrupoDeBicho(&tres), reserva) << "a creature in no group is only added";

    // Unavailable members stay in the source, in their order.
    uno.flagsEstado |= RefMiembro::kMuerto;
    // The destination comes first and the source second: GUARDIA held UNO and DOS, and DOS moves
    // to RESERVA while UNO, marked dead, stays behind.
    g.PasaMiembros("RESERVA", "GUARDIA");
    ASSERT_EQ(guardia->miembros.GetNum(), 1);
    EXPECT_EQ(guardia->miembros.GetEntrada(0)->ref.bicho, &uno);
    EXPECT_EQ(g.GetGrupoDeBicho(&dos), reserva);
    // TRES, who was already there, and DOS.
    EXPECT_EQ(reserva->miembros.GetNum(), 2);
}

TEST_F(GestorGrupos, LaPartidaGuardadaDevuelveElEstado) {
    GestorGruposScript& g = Nuevo();
    GrupoScript* guardia = g.GetGrupoN(0);
    // Two ticks take the script past its launch and into a wait, so the save holds a state that
    // differs from a fresh start.
    g.Actualiza();
    g.Actualiza();
    PeticionGrupo p;
    // Script 0 of GUARDIA is RONDA, the only one in its list.
    p.numScript = 0;
    p.mantenerAnterior = 1;
    p.miembro.SetCriatura(&dos);
    // Its parameters, a number and a text, travel with it.
    p.argumentos = std::make_shared<ListaValoresScript>();
    // This list type accepts elements of different types, here a number and a text.
    ASSERT_EQ(p.argumentos->SetTipo(TDS_MULTITIPO), 0);
    Variable numero, texto;
    ASSERT_EQ(numero.SetTipo(TDS_NUMERO), 0);
    ASSERT_EQ(texto.SetTipo(TDS_CADENA), 0);
    // The cast is valid because SetTipo has just given the variable a value object of the number
    // type.
    static_cast<ValorNumero*>(numero.valor.get())->valor = 7;
    std::strcpy(static_cast<ValorCadena*>(texto.valor.get())->texto, "MUELLE");
    p.argumentos->SetElemento(numero, 0);
    p.argumentos->SetElemento(texto, 1);
    guardia->AddPeticion(p);
    // A request without parameters keeps none.
    PeticionGrupo sin = p;
    // The copy shares the parameter list with p; resetting it drops this reference alone and
    // leaves the first request's list alive.
    sin.argumentos.reset();
    guardia->AddPeticion(sin);
    g.OnEvento(int32_t(kABCD));
    g.variables.GetValor(g.variables.FindIndice("cuenta"))->valor->Reset();
    const std::vector<uint8_t> bytes = Guarda(g);
    // Read now because g is ticked again further down, which would change both.
    const int32_t ticks = guardia->ticksEspera, comando = guardia->comandoActual;

    GestorGruposScript& h = Nuevo();
    StreamBytes s;
    s.datos = bytes;
    ASSERT_EQ(h.Serializa(0, &s), 0);
    // Nothing may be left over: a leftover would mean that the reader and the writer disagree on
    // the format.
    EXPECT_EQ(s.GetRestante(), 0);
    // Started a second time, now on the loaded state, and the checks below show that this does not
    // rewind the script.
    ASSERT_EQ(h.Start(), 0);
    GrupoScript* copia = h.GetGrupoN(0);
    EXPECT_TRUE(copia->iniciado);
    EXPECT_TRUE(copia->esperando);
    EXPECT_EQ(copia->refrescarMiembros, guardia->refrescarMiembros);
    ASSERT_EQ(copia->miembros.GetNum(), 2);
    EXPECT_EQ(copia->miembros.GetEntrada(1)->estado, &dos.estado) << "the members' states are asked for";
    EXPECT_EQ(copia->ticksEspera, ticks);
    EXPECT_EQ(copia->comandoActual, comando);
    ASSERT_EQ(copia->numManejadores, 1);
    // A pointer cannot travel in the save, so the condition has to be found again in h's own
    // script.
    EXPECT_NE(copia->manejadores[0].condicion, nullptr);
    ASSERT_EQ(copia->peticiones.size(), 2u);
    EXPECT_EQ(copia->peticiones[0].miembro.bicho, &dos) << "bound again by name";
    EXPECT_EQ(copia->peticiones[0].mantenerAnterior, 1);
    const ListaValoresScript* argumentos = copia->peticiones[0].argumentos.get();
    ASSERT_NE(argumentos, nullptr);
    EXPECT_EQ(argumentos->tipo, TDS_MULTITIPO);
    ASSERT_EQ(argumentos->GetNum(), 2);
    EXPECT_TRUE(argumentos->elementos[0]->valor->Igual(numero));
    EXPECT_TRUE(argumentos->elementos[1]->valor->Igual(texto));
    // No parameters and an empty list are different things, and the save keeps them apart.
    EXPECT_EQ(copia->peticiones[1].argumentos, nullptr);
    EXPECT_EQ(copia->miembros.GetNum(), 2);
    EXPECT_TRUE(h.variables.GetValor(h.variables.FindIndice("alarma"))->valor->EsCierto());
    // A loaded state saves the same bytes.
    const std::vector<uint8_t> otra = Guarda(h);
    // The sizes are compared first so that the loop below cannot read past the shorter save.
    ASSERT_EQ(otra.size(), bytes.size());
    for (size_t i = 0; i < bytes.size(); i++) EXPECT_EQ(otra[i], bytes[i]) << "byte " << i;

    // Both go on alike: the request is served, the handler jumps on its event.
    for (GestorGruposScript* x : {&g, &h}) {
        x->GetGrupoN(0)->OnEvento(kABCD);
        x->Actualiza();
        x->Actualiza();
    }
    // Two queued requests in each of two managers, all for DOS, who is the same creature in both:
    // 2 x 2 = 4.
    EXPECT_EQ(dos.lanzados.size(), 4u);
    EXPECT_EQ(copia->flagsEstado, guardia->flagsEstado);
    // The whole flag word is compared, so no other flag may have been raised on the way.
    EXPECT_EQ(copia->flagsEstado, copia->GetMascaraFlag("ALERTA"));
    EXPECT_EQ(copia->comandoActual, guardia->comandoActual);
}

TEST_F(GestorGrupos, UnaPartidaDanadaFalla) {
    GestorGruposScript& g = Nuevo();
    g.Actualiza();
    const std::vector<uint8_t> buena = Guarda(g);
    // The first group's 80-byte block opens 8 bytes before its name.
    size_t bloque = 0;
    // Compares eight bytes, the seven letters and the closing zero, so a longer name that starts
    // the same way does not match.
    for (size_t i = 0; i + 8 <= buena.size(); i++)
        if (std::memcmp(buena.data() + i, "GUARDIA", 8) == 0) {
            bloque = i - 8;
            break;
        }
    // Zero means that the name was not found; the offsets below would then hit unrelated bytes.
    ASSERT_GT(bloque, 0u);
    struct Caso {
        const char* que;
        size_t desplazamiento;
        int32_t valor;
    };
    // Several values are plausible numbers that contradict the section: it has two groups, not 3,
    // GUARDIA has one script, not 2, and its own index is 0, not 1. The request count follows the
    // 80-byte block at +80. With no requests queued the first handler comes right after it, at
    // +84.
    const Caso casos[] = {
        {"group count", 8, 3},
        {"binding count", 4, 1 << 28},
        {"current command", bloque + 40, 999},
        {"script count", bloque + 44, 2},
        {"handler count", bloque + 48, GrupoScript::kMaxManejadores + 1},
        {"group index", bloque + 56, 1},
        {"wait kind", bloque + 76, 7},
        {"request count", bloque + 80, 1 << 20},
        {"handler command", bloque + 84, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> mala = buena;
        ASSERT_LE(c.desplazamiento + 4, mala.size());
        std::memcpy(mala.data() + c.desplazamiento, &c.valor, 4);
        // A new manager for each case, so that one refused load cannot influence the next.
        GestorGruposScript& h = Nuevo();
        StreamBytes s;
        s.datos = mala;
        EXPECT_NE(h.Serializa(0, &s), 0);
        EXPECT_TRUE(s.HayError());
    }
    // A cut save fails wherever it ends.
    for (size_t largo : {size_t(5), bloque + 20, buena.size() - 1}) {
        SCOPED_TRACE(largo);
        GestorGruposScript& h = Nuevo();
        StreamBytes s;
        s.datos.assign(buena.begin(), buena.begin() + std::ptrdiff_t(largo));
        EXPECT_NE(h.Serializa(0, &s), 0);
    }
}

// After a saved game the mission's receivers come back by name, unbound until the mission starts:
// the groups' start, which runs first, does not register its events a second time.
TEST_F(GestorGrupos, TrasCargarLosEventosNoSeRegistranDosVeces) {
    GestorGruposScript& g = Nuevo();
    GestorEspeciales* especiales = mision.GetEspeciales();
    ASSERT_NE(especiales, nullptr);
    const size_t receptores = especiales->receptores.size();
    // With no receivers the equal counts checked below would prove nothing.
    ASSERT_GT(receptores, 0u);
    StreamBytes s;
    ASSERT_EQ(especiales->Serializa(1, &s), 0);
    ASSERT_EQ(especiales->Serializa(0, &s), 0);
    // The group pointer is not restored; until Start the name is all that ties a receiver to its
    // group.
    for (const GestorEspeciales::Receptor& r : especiales->receptores) EXPECT_EQ(r.grupo, nullptr);
    ASSERT_EQ(g.Start(), 0);
    // An unchanged count means that Start recognised the receiver by its name and did not add
    // another.
    EXPECT_EQ(especiales->receptores.size(), receptores);
    EXPECT_TRUE(mision.IsReceptorEventoGrupo(int32_t(kABCD), g.GetGrupoN(0))) << "known by its name";
}

// A queued request's parameters that do not hold fail the load: its presence word (85 bytes into
// the request), the list's type and its element count.
TEST_F(GestorGrupos, LosParametrosDanadosDeUnaPeticionFallan) {
    GestorGruposScript& g = Nuevo();
    g.Actualiza();
    PeticionGrupo p;
    p.numScript = 0;
    p.miembro.SetCriatura(&uno);
    p.argumentos = std::make_shared<ListaValoresScript>();
    // A list of a single element type this time, so the type word in the save can be damaged in a
    // meaningful way.
    ASSERT_EQ(p.argumentos->SetTipo(TDS_LISTA_NUMERO), 0);
    Variable numero;
    ASSERT_EQ(numero.SetTipo(TDS_NUMERO), 0);
    p.argumentos->SetElemento(numero, 0);
    g.GetGrupoN(0)->AddPeticion(p);
    const std::vector<uint8_t> buena = Guarda(g);
    size_t bloque = 0;
    for (size_t i = 0; i + 8 <= buena.size(); i++)
        if (std::memcmp(buena.data() + i, "GUARDIA", 8) == 0) {
            bloque = i - 8;
            break;
        }
    ASSERT_GT(bloque, 0u);
    // The first request starts after the 80-byte block and the 4-byte request count, hence 84, and
    // its presence word lies 85 bytes further on, 169 from the start of the block.
    const size_t presencia = bloque + 84 + 85;
    struct Caso {
        const char* que;
        size_t desplazamiento;
        int32_t valor;
    };
    // A presence of 2 is neither absent nor present, TDS_NUMERO is the type of an element and not
    // of a list, and the huge count goes far beyond the bytes that follow.
    const Caso casos[] = {
        {"presence word", presencia, 2},
        {"list type", presencia + 12, TDS_NUMERO},
        {"element count", presencia + 16, 1 << 28},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> mala = buena;
        ASSERT_LE(c.desplazamiento + 4, mala.size());
        std::memcpy(mala.data() + c.desplazamiento, &c.valor, 4);
        GestorGruposScript& h = Nuevo();
        StreamBytes s;
        s.datos = mala;
        EXPECT_NE(h.Serializa(0, &s), 0);
        EXPECT_TRUE(s.HayError());
    }
    // The undamaged bytes must load, which shows that the failures above come from the patched
    // word and not from the request itself.
    GestorGruposScript& h = Nuevo();
    StreamBytes s;
    s.datos = buena;
    ASSERT_EQ(h.Serializa(0, &s), 0) << s.GetError();
    ASSERT_EQ(h.GetGrupoN(0)->peticiones.size(), 1u);
    ASSERT_NE(h.GetGrupoN(0)->peticiones[0].argumentos, nullptr);
    EXPECT_EQ(h.GetGrupoN(0)->peticiones[0].argumentos->GetNum(), 1);
}

} // namespace
