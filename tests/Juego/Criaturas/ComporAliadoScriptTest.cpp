// The crowd person's step list: reading ACCIONES, handing orders to the steps, the pending order,
// the action tick and the saved step part with its bad-input checks; the script a group starts on
// it (waits, postures, hiding, the bounded chain of instructions that act at once, the refused walk
// that looks around and walks back, the interruption kept or dropped) and the autonomous combat.
#include "comun/MundoPrueba.h"
#include "comun/ParametrosPrueba.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Motores/Motor.h"
#include "Juego/ObjetosMundo/PuntosHuidaDisimulo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Partida/ConsultasInterfaz.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Criaturas/AtencionChusma.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestorPuntosHuida.h"
#include "Juego/Mundo/AliadosEscenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/Interacciones/RelacionesBichos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A step whose answers the test sets; it writes what is done to it in a shared log.
class PasoPrueba : public AccionScript {
public:
    PasoPrueba(int32_t t, std::vector<std::string>& l) : tipo(t), log(l) { activa = 1; }
    int32_t GetTipo() override { return tipo; }
    bool ProcesaOrden(const Orden& o) override {
        if (!tomaOrdenes || GetTipoAccionScript(o.tipo) != tipo) return false;
        log.push_back(Nombre("toma", o.tipo));
        return true;
    }
    void Ejecuta(const Orden& o) override {
        log.push_back(Nombre("ejecuta", o.tipo));
        corriendo = ticksAlArrancar;
    }
    void Terminar(int32_t razon) override {
        log.push_back(Nombre("termina", razon));
        if (!sigueTrasTerminar) corriendo = 0;
    }
    void UpdateActiva() override {
        ClearOcupado();
        if (corriendo > 0) corriendo--;
    }
    bool IsEjecutando() override { return corriendo > 0; }
    bool IsInterrumpible() override { return interrumpible; }
    bool IsInterrumpiblePorGoTo() override { return porGoTo; }

    std::string Nombre(const char* que, int32_t n) const {
        return std::to_string(tipo) + ":" + que + ":" + std::to_string(n);
    }

    int32_t tipo;
    std::vector<std::string>& log;
    int32_t ticksAlArrancar = 3;
    int32_t corriendo = 0;
    bool tomaOrdenes = true;
    bool sigueTrasTerminar = false;
    bool interrumpible = false;
    bool porGoTo = false;
};

Orden OrdenDe(int32_t tipo) {
    Orden o;
    o.tipo = tipo;
    return o;
}

class ComporAliadoScriptPasos : public ::testing::Test {
protected:
    void SetUp() override {
        InitTipoAccionScript();
        persona.Init(nullptr);
        // A person with inventory, which attaches without a shooter.
        persona.tipoPersona = 10;
    }
    void TearDown() override {
        // The fixture's steps are not the registry's: take them out before the person releases.
        while (persona.pasos.PopPrimero()) {
        }
        persona.pasoActivo = nullptr;
    }
    PasoPrueba& Paso(int32_t tipo) {
        pasos.push_back(std::make_unique<PasoPrueba>(tipo, log));
        EXPECT_TRUE(persona.AddPaso(pasos.back().get()));
        return *pasos.back();
    }
    void Ordena(int32_t tipo) {
        Orden o = OrdenDe(tipo);
        persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }

    std::vector<std::string> log;
    std::vector<std::unique_ptr<PasoPrueba>> pasos;
    ComporAliadoScript persona;
};

} // namespace

TEST_F(ComporAliadoScriptPasos, PosturaCedeSoloAlGoTo) {
    PasoPrueba& postura = Paso(4);
    PasoPrueba& andar = Paso(1);
    PasoPrueba& radio = Paso(6);
    postura.porGoTo = true;
    Ordena(25);
    EXPECT_EQ(persona.modo, 4);
    EXPECT_EQ(persona.pasoActivo, &postura);
    // Another posture order goes to the running step itself.
    Ordena(25);
    // A foreign order other than a go-to is dropped.
    Ordena(221);
    EXPECT_EQ(persona.pasoActivo, &postura);
    Ordena(20);
    EXPECT_EQ(persona.pasoActivo, &andar);
    EXPECT_EQ(log, (std::vector<std::string>{"4:ejecuta:25", "4:toma:25", "4:termina:1", "1:ejecuta:20"}));
    EXPECT_EQ(radio.corriendo, 0);
    EXPECT_EQ(persona.ordenPendiente.tipo, 0);
}

TEST_F(ComporAliadoScriptPasos, ReglasDeEntrega) {
    struct Caso {
        const char* que;
        bool interrumpible, porGoTo, tomaOrdenes;
        int32_t orden;
        std::vector<std::string> esperado;
        int32_t tipoActivo;
    };
    const Caso casos[] = {
        {"interruptible step ends for another kind",
         true,
         false,
         true,
         221,
         {"1:ejecuta:20", "1:termina:1", "6:ejecuta:221"},
         6},
        {"not interruptible keeps running", false, false, true, 221, {"1:ejecuta:20"}, 1},
        {"own kind refused is lost", true, false, false, 21, {"1:ejecuta:20"}, 1},
        {"own kind taken", false, false, true, 21, {"1:ejecuta:20", "1:toma:21"}, 1},
        {"unlisted kind is dropped", true, false, true, 27, {"1:ejecuta:20"}, 1},
        {"order of no step is dropped", true, false, true, 350, {"1:ejecuta:20"}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TearDown();
        pasos.clear();
        log.clear();
        persona.Init(nullptr);
        PasoPrueba& andar = Paso(1);
        Paso(6);
        andar.interrumpible = c.interrumpible;
        andar.porGoTo = c.porGoTo;
        andar.tomaOrdenes = c.tomaOrdenes;
        Ordena(20);
        Ordena(c.orden);
        EXPECT_EQ(log, c.esperado);
        ASSERT_NE(persona.pasoActivo, nullptr);
        EXPECT_EQ(persona.pasoActivo->GetTipo(), c.tipoActivo);
    }
}

TEST_F(ComporAliadoScriptPasos, OrdenPendienteHastaQueElPasoAcaba) {
    PasoPrueba& andar = Paso(1);
    PasoPrueba& radio = Paso(6);
    PasoPrueba& puerta = Paso(7);
    andar.interrumpible = true;
    andar.sigueTrasTerminar = true;
    andar.ticksAlArrancar = 2;
    Ordena(20);
    Ordena(221);
    EXPECT_EQ(persona.ordenPendiente.tipo, 221);
    // A later order replaces the earlier one.
    Ordena(190);
    EXPECT_EQ(persona.ordenPendiente.tipo, 190);
    EXPECT_EQ(persona.pasoActivo, &andar);
    persona.Update();
    EXPECT_EQ(persona.pasoActivo, &andar);
    persona.Update();
    EXPECT_EQ(persona.pasoActivo, &puerta);
    EXPECT_EQ(persona.ordenPendiente.tipo, 0);
    EXPECT_EQ(radio.corriendo, 0);
    EXPECT_EQ(log.back(), "7:ejecuta:190");
}

TEST_F(ComporAliadoScriptPasos, PasoQueNoArrancaNoQuedaActivo) {
    PasoPrueba& primero = Paso(1);
    PasoPrueba& segundo = Paso(1);
    primero.ticksAlArrancar = 0;
    // A stop with nothing running starts the walk, which ends at once.
    Ordena(21);
    EXPECT_EQ(persona.modo, 4);
    EXPECT_EQ(persona.tareaAccion, 1);
    EXPECT_EQ(persona.pasoActivo, nullptr);
    Ordena(20);
    // Only the first step of a kind ever receives orders.
    EXPECT_EQ(log, (std::vector<std::string>{"1:ejecuta:21", "1:ejecuta:20"}));
    EXPECT_EQ(segundo.corriendo, 0);
}

TEST_F(ComporAliadoScriptPasos, OrdenesPropiasYRechazos) {
    Paso(1);
    // Combat on and off are the behaviour's own, with or without steps.
    Ordena(152);
    EXPECT_EQ(persona.estado & 0x3000u, 0x2000u);
    EXPECT_EQ(persona.quiereCombatir, 0);
    Ordena(151);
    EXPECT_EQ(persona.estado & 0x3000u, 0x3000u);
    EXPECT_EQ(persona.quiereCombatir, 1);
    EXPECT_TRUE(log.empty());

    for (uint32_t estado : {0x8u, 0x80u, 0x40000u, 0x80000u, 0x80000000u}) {
        persona.estado = estado;
        Ordena(20);
    }
    Bicho dueno("CIVIL1");
    ASSERT_EQ(persona.SetBicho(&dueno), 0);
    persona.estado = 0;
    dueno.flagsEstado = 0x20;
    Ordena(20);
    persona.QuitaBicho();
    persona.modo = 5;
    Ordena(20);
    EXPECT_TRUE(log.empty());
}

TEST(ComporAliadoScript, LeeAcciones) {
    struct Caso {
        const char* texto;
        int resultado;
        std::vector<int32_t> tipos;
    };
    const Caso casos[] = {
        {"[ ]", 0, {}},
        {"[ .ACCIONES ( ( ASGoTo [ ] ) ( ascambiarpostura [ ] ) ( ASGoTo [ ] ) ) ]", 0, {1, 4, 1}},
        {"[ .ACCIONES ( ( ASGoTo [ ] ) ( ASVolar [ ] ) ( ASUsarRadio [ ] ) ) ]", 1, {}},
        {"[ .ACCIONES ( ( ASActuarSobreXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX [ ] ) ) ]", 1, {}},
        {"[ .ACCIONES ( ( ) ) ]", 1, {}},
    };
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        DocumentoMsb* d = parser.ParseTexto(c.texto, nullptr);
        ASSERT_NE(d, nullptr);
        ComporAliadoScript persona;
        EXPECT_EQ(persona.Init(d->GetRaiz()), c.resultado);
        std::vector<int32_t> tipos;
        for (IteradorLista<AccionScript*> it(persona.pasos); !it.IsFin(); it.Next()) {
            tipos.push_back(it.Get()->GetTipo());
            EXPECT_TRUE(it.Get()->IsActiva());
        }
        EXPECT_EQ(tipos, c.tipos);
        parser.FreeDocumento(d);
    }
    parser.Free();
}

namespace {

class ComporAliadoScriptGrabacion : public ::testing::Test {
protected:
    void SetUp() override {
        InitTipoAccionScript();
        RegistroAS::InitIdentidades();
        RegistraBichos(mundo, {&dueno});
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(parser.Init(), 0);
        DocumentoMsb* d = parser.ParseTexto("[ .CIVIL_CON_INVENTARIO 1 .ACCIONES ( ( ASGoTo [ ] ) ( ASUsarRadio [ ] ) "
                                            "( ASAbrirPuertaInterior [ ] ) ) ]",
                                            nullptr);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(persona.Init(d->GetRaiz()), 0);
        parser.FreeDocumento(d);
        dueno.compor = &persona;
        ASSERT_EQ(persona.SetBicho(&dueno), 0);
    }
    void TearDown() override {
        dueno.compor = nullptr;
        parser.Free();
        g_Mundo = anterior;
    }
    std::vector<uint8_t> Graba(ComporAliadoScript& c) {
        StreamGrabacionEscritura w(64, 64);
        EXPECT_EQ(c.SerializaPasos(1, &w), 0);
        return BytesEscritos(w);
    }

    Bicho dueno{"CIVIL1"};
    Mundo mundo;
    Mundo* anterior = nullptr;
    ParserMsb parser;
    ComporAliadoScript persona;
};

// Offsets in the step part of a person with three steps and a pending order of type 21.
void PonPalabra(std::vector<uint8_t>& b, size_t en, int32_t v) { std::memcpy(b.data() + en, &v, 4); }

} // namespace

TEST_F(ComporAliadoScriptGrabacion, IdaYVueltaConPasoActivoYPendiente) {
    persona.pasoActivo = persona.FindPaso(6);
    persona.ordenPendiente.tipo = 21;
    const auto bytes = Graba(persona);
    ComporAliadoScript otra;
    otra.Init(nullptr);
    auto r = Lector(bytes);
    ASSERT_EQ(otra.SerializaPasos(0, r.get()), 0);
    ASSERT_EQ(otra.pasos.GetNumElementos(), 3);
    ASSERT_NE(otra.pasoActivo, nullptr);
    EXPECT_EQ(otra.pasoActivo->GetTipo(), 6);
    EXPECT_EQ(otra.pasoActivo->bicho, &dueno);
    EXPECT_EQ(otra.pasoActivo->compor, &otra);
    EXPECT_EQ(otra.ordenPendiente.tipo, 21);
    EXPECT_EQ(Graba(otra), bytes);
}

TEST_F(ComporAliadoScriptGrabacion, EntradasMalas) {
    persona.pasoActivo = persona.FindPaso(7);
    const auto bytes = Graba(persona);
    // The pending type comes first, then its order body; the count follows that.
    StreamGrabacionEscritura w(16, 16);
    Orden vacia;
    int32_t tipo = 0;
    w.SerializaInt32(1, tipo);
    ASSERT_EQ(SerializaOrden(1, &w, vacia), 0);
    const size_t cuenta = BytesEscritos(w).size();
    const size_t primerTipo = cuenta + 4;
    const size_t tipoActivo = bytes.size() - 4;
    struct Caso {
        const char* que;
        size_t en;
        int32_t valor;
    };
    const Caso casos[] = {
        {"pending order type above 350", 0, 351},
        {"negative pending order type", 0, -1},
        {"count beyond the bytes left", cuenta, 1000000},
        {"negative count", cuenta, -1},
        {"step kind 0", primerTipo, 0},
        {"step kind 10", primerTipo, 10},
        {"active kind not listed", tipoActivo, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto malos = bytes;
        PonPalabra(malos, c.en, c.valor);
        ComporAliadoScript otra;
        otra.Init(nullptr);
        auto r = Lector(malos);
        EXPECT_EQ(otra.SerializaPasos(0, r.get()), 1);
    }
    for (size_t corte = 0; corte < bytes.size(); corte++) {
        ComporAliadoScript otra;
        otra.Init(nullptr);
        auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + corte));
        EXPECT_EQ(otra.SerializaPasos(0, r.get()), 1) << corte;
    }
}

namespace {
std::vector<std::pair<int32_t, int32_t>> g_CambiosModo;
void AnotaCambioModo(const Bicho*, int32_t modo, int32_t tarea) { g_CambiosModo.push_back({modo, tarea}); }
} // namespace

TEST_F(ComporAliadoScriptPasos, AvisaCadaCambioDeModoOTarea) {
    g_CambiosModo.clear();
    ComporAliadoScript::s_CambioModo = AnotaCambioModo;
    PasoPrueba& andar = Paso(1);
    andar.interrumpible = true;
    Paso(6);
    Ordena(20);
    // A new step in the same mode and task is no change.
    Ordena(221);
    persona.SetModo(2);
    persona.SetModo(2);
    ComporAliadoScript::s_CambioModo = nullptr;
    EXPECT_EQ(g_CambiosModo, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {4, 1}, {2, 0}}));
}

// Defence and post orders: only an armed person takes them, and a defence heading within 4 degrees
// of the current one changes nothing while defending.
TEST_F(ComporAliadoScriptPasos, DefensaYPuestoSoloArmado) {
    Bicho dueno("CIVIL1");
    Bicho ventana("VENTANA1");
    PoligonoSuelo pol;
    ASSERT_EQ(persona.SetBicho(&dueno), 0);
    const auto ordena = [&](int32_t tipo, float x, float y, Bicho* ref) {
        Orden o = OrdenDe(tipo);
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetRef(12, &pol);
        o.SetRef(0, ref);
        if (ref) o.SetRef(12, nullptr);
        persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
    };
    struct Caso {
        const char* que;
        uint32_t estado;
        int32_t tipo;
        int32_t tarea, postura;
    };
    const Caso casos[] = {
        {"kneel armed", 0x2, 139, 2, 8},     {"crouch armed", 0x2, 140, 2, 1}, {"lie armed", 0x2, 141, 2, 2},
        {"unarmed refuses", 0x0, 139, 1, 0}, {"watch point", 0x2, 142, 2, 8},  {"unarmed point", 0x0, 142, 1, 0},
        {"stand-by", 0x2, 138, 1, 0},        {"post", 0x2, 149, 3, 0},         {"unarmed post", 0x0, 149, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        persona.IniciaAutonomo();
        persona.posturaDefensa = 0;
        persona.estado = c.estado;
        ordena(c.tipo, 100, 0, c.tipo == 149 ? &ventana : nullptr);
        EXPECT_EQ(persona.modo, 3);
        EXPECT_EQ(persona.tareaAuto, c.tarea);
        EXPECT_EQ(persona.posturaDefensa, c.postura);
        EXPECT_EQ(persona.puesto, c.tarea == 3 ? &ventana : nullptr);
        EXPECT_TRUE(persona.estado & 0x2000u);
    }

    // Facing east while defending: 3 degrees off is ignored, 10 degrees turns the defence.
    persona.IniciaAutonomo();
    persona.estado = 0x2;
    dueno.angulo = 0;
    persona.IniciaDefensa(1);
    persona.anguloDefensa = 7;
    ordena(142, 100, 100 * std::tan(3 * 3.14159265f / 180), nullptr);
    EXPECT_EQ(persona.anguloDefensa, 7u);
    EXPECT_EQ(persona.posturaDefensa, 1);
    ordena(142, 100, 100 * std::tan(10 * 3.14159265f / 180), nullptr);
    EXPECT_NEAR(double(persona.anguloDefensa), 10.0 * 4294967296.0 / 360.0, 1e6);
    EXPECT_EQ(persona.posturaDefensa, 1);
    EXPECT_EQ(persona.tareaAuto, 2);
    persona.QuitaBicho();
}

namespace {

size_t BuscaEtiqueta(const std::vector<uint8_t>& b, size_t desde) {
    for (size_t i = desde; i + 4 <= b.size(); i++)
        if (std::memcmp(b.data() + i, "CHUS", 4) == 0) return i;
    return b.size();
}

} // namespace

// The whole block of a person in the action mode: its components come back, the same bytes are
// saved again and the active step is the one of the same kind.
TEST_F(ComporAliadoScriptGrabacion, BloqueEnteroIdaYVuelta) {
    Orden o;
    o.tipo = 21;
    persona.IniciaPaso(persona.FindPaso(1), o);
    persona.pasoActivo = persona.FindPaso(6);
    persona.ordenPendiente.tipo = 20;
    persona.posturaDefensa = 2;
    persona.anguloDefensa = 0x90000000u;
    const auto bytes = GrabaBloque(persona);
    const size_t abre = BuscaEtiqueta(bytes, 0);
    ASSERT_LT(abre, bytes.size());
    EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "CHUS");

    ComporAliadoScript otra;
    auto r = Lector(bytes);
    ASSERT_EQ(otra.Serializa(0, r.get()), 0);
    EXPECT_EQ(otra.modo, 4);
    EXPECT_EQ(otra.tareaAccion, 1);
    EXPECT_EQ(otra.estado, persona.estado);
    EXPECT_EQ(otra.anguloDefensa, 0x90000000u);
    ASSERT_NE(otra.pasoActivo, nullptr);
    EXPECT_EQ(otra.pasoActivo->GetTipo(), 6);
    EXPECT_EQ(otra.ordenPendiente.tipo, 20);
    EXPECT_TRUE(otra.muerte && otra.vigilador && otra.reproductor && otra.aleatorio && otra.gestorPropio);
    EXPECT_EQ(otra.gestorMovimiento, otra.gestorPropio.get());
    EXPECT_EQ(otra.disparador, nullptr);
    EXPECT_EQ(GrabaBloque(otra), bytes);
    otra.Libera();
}

// A load that fails leaves the person inactive without components: a bad mode, and every cut of
// the block.
TEST_F(ComporAliadoScriptGrabacion, BloqueEnteroEntradasMalas) {
    const auto bytes = GrabaBloque(persona);
    const size_t abre = BuscaEtiqueta(bytes, 0);
    ASSERT_LT(abre, bytes.size());
    const auto falla = [](const std::vector<uint8_t>& b) {
        ComporAliadoScript otra;
        auto r = Lector(b);
        const int resultado = otra.Serializa(0, r.get());
        EXPECT_FALSE(otra.IsActivo());
        EXPECT_EQ(otra.muerte, nullptr);
        EXPECT_EQ(otra.gestorMovimiento, nullptr);
        EXPECT_EQ(otra.pasos.GetNumElementos(), 0);
        return resultado;
    };
    // The mode word: find it by saving a person whose only change is its mode.
    persona.modo = 6;
    const auto otroModo = GrabaBloque(persona);
    ASSERT_EQ(otroModo.size(), bytes.size());
    size_t enModo = 0;
    while (enModo < bytes.size() && bytes[enModo] == otroModo[enModo]) enModo++;
    ASSERT_LT(enModo, bytes.size());
    auto malo = otroModo;
    malo[enModo] = 7;
    EXPECT_EQ(falla(malo), 1) << "mode 7";
    malo[enModo] = 0;
    EXPECT_EQ(falla(malo), 1) << "mode 0";

    for (size_t corte = 0; corte + 1 < bytes.size(); corte++) {
        SCOPED_TRACE(corte);
        if (corte <= abre) continue;
        EXPECT_EQ(falla(std::vector<uint8_t>(bytes.begin(), bytes.begin() + corte)), 1);
    }
}

// A pending hit is judged by death before any mode runs: still being hit keeps it pending; settled
// with no life left the person dies; settled alive it goes on.
TEST_F(ComporAliadoScriptGrabacion, ImpactoPendienteJuzgadoPorLaMuerte) {
    struct Caso {
        const char* que;
        int32_t estadoMuerte, vida;
        int32_t modo;
        bool pendiente, muerto;
    };
    const Caso casos[] = {
        {"still being hit", Muerte::kGolpeado, 0, 4, true, false},
        {"settled, no life left", Muerte::kSinNovedad, 0, 5, false, true},
        {"settled, alive", 3, 100, 4, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Orden o;
        o.tipo = 21;
        persona.estado &= ~(0x80000u | ComporAliadoScript::kImpactoPendiente);
        persona.modo = 3;
        persona.IniciaPaso(persona.FindPaso(1), o);
        dueno.vidaMaxima = 100;
        dueno.vida = c.vida;
        persona.estado |= ComporAliadoScript::kImpactoPendiente;
        ASSERT_NE(persona.muerte, nullptr);
        persona.muerte->estado = c.estadoMuerte;
        persona.Update();
        EXPECT_EQ(persona.modo, c.modo);
        EXPECT_EQ((persona.estado & ComporAliadoScript::kImpactoPendiente) != 0, c.pendiente);
        EXPECT_EQ((persona.estado & 0x80000u) != 0, c.muerto);
    }
}

namespace {

using GM = GestorMovimiento;

// A movement manager whose status the test sets; it counts its stops.
struct GestorChusmaDoble : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    bool IsEsperandoMotor() const override { return esperandoMotor != 0; }
    void Stop() override {
        paradas++;
        GestorMovimiento::Stop();
    }
    int32_t estadoForzado = GM::PARADO;
    int32_t paradas = 0;
    uint8_t esperandoMotor = 0;
};

class ScriptChusma : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        InitTipoAccionScript();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        mundo.gestoresMapa->gruposScript->grupos.push_back(&grupo);
        mundo.gestorNombres = &nombres;
        mundo.mision = &mision;
        ASSERT_EQ(mision.Load(nullptr), 0);
        grupo.nombre = "CIVILES";
        RegistraBichos(mundo, {&b});
        b.pos[0] = 10.0f, b.pos[1] = 20.0f;
        b.poligono = &pol;
        logico.Init(nullptr);
        b.estadoLogico = &logico;
        ASSERT_EQ(persona.Init(Nodo("[ .CIVIL 1 ]")), 0);
        b.compor = &persona;
        ASSERT_EQ(persona.SetBicho(&b), 0);
        gm.SetBicho(&b);
        persona.gestorMovimiento = &gm;
        persona.Update();
        ASSERT_EQ(persona.modo, 3);
    }
    void TearDown() override {
        persona.gestorMovimiento = persona.gestorPropio.get();
        persona.QuitaBicho();
        b.compor = nullptr;
        b.estadoLogico = nullptr;
        VaciaBichos(mundo);
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.gestorNombres = nullptr;
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // The group launches a script of these statements on the person.
    void Lanza(const std::string& ordenes) {
        const std::string texto = "[ .NOMBRE S" + std::to_string(numScripts++) + " .ORDENES ( " + ordenes + " ) ]";
        Script* programa = grupo.CargaScript(Nodo(texto.c_str()));
        ASSERT_NE(programa, nullptr) << texto;
        PeticionScript p;
        p.programa = programa;
        p.grupo = &grupo;
        persona.Mensaje(GrupoScript::kEventoLanzaScript, reinterpret_cast<intptr_t>(&p));
        ASSERT_TRUE(p.iniciada);
    }
    int32_t Codigo() const { return persona.script ? persona.script->GetCodigo() : -1; }
    // Saves the person (with its own movement manager), loads the bytes into otra, and saving otra
    // must give the same bytes.
    void IdaYVuelta(ComporAliadoScript& otra) {
        persona.gestorMovimiento = persona.gestorPropio.get();
        StreamGrabacionEscritura w(256, 256);
        ASSERT_EQ(persona.Serializa(1, &w), 0);
        const auto bytes = BytesEscritos(w);
        auto r = Lector(bytes);
        ASSERT_EQ(otra.Serializa(0, r.get()), 0);
        otra.PostCargaPartida();
        StreamGrabacionEscritura w2(256, 256);
        ASSERT_EQ(otra.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), bytes);

        persona.gestorMovimiento = &gm;
    }
    // Ticks until the script reaches that code; false after 20 ticks.
    bool TickHasta(int32_t codigo) {
        for (int i = 0; i < 20; i++) {
            persona.Update();
            if (persona.modo == 2 && Codigo() == codigo) return true;
        }
        return false;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    Mision mision;
    GrupoScript grupo;
    int numScripts = 0;
    PoligonoSuelo pol;
    EstadoLogico logico;
    Bicho b{"CIVIL1"};
    ComporAliadoScript persona;
    GestorChusmaDoble gm;
};

} // namespace

// The person's entity is of the crowd's type, which the interface and the senses read.
TEST_F(ScriptChusma, SuEntidadEsDeLaChusma) {
    EXPECT_EQ(b.tipo, uint32_t(TPB_CHUSMA));
    EXPECT_EQ(b.datosTipo, nullptr);
    EXPECT_EQ(GetIndiceComando(&b), 11);
}

// A timed wait decides on the tick after its count runs out; a wait without end never does.
TEST_F(ScriptChusma, EsperasCuentanSusTicks) {
    struct Caso {
        int32_t ticks;
        int tickQueSigue; // 0: never within 30
    };
    for (const Caso c : {Caso{0, 1}, Caso{1, 2}, Caso{4, 5}, Caso{-1, 0}}) {
        SCOPED_TRACE(c.ticks);
        Lanza("! ESPERAR_TIEMPO " + std::to_string(c.ticks) + " ! SET_ESTADO_LOGICO AGACHADO");
        // The launch decides on the next tick.
        EXPECT_EQ(persona.modo, 2);
        EXPECT_EQ(persona.tareaScript, 1);
        persona.Update();
        EXPECT_EQ(persona.tareaScript, 2);
        EXPECT_EQ(Codigo(), 35);
        int sigue = 0;
        for (int t = 1; t <= 30 && !sigue; t++) {
            persona.Update();
            if (Codigo() != 35) sigue = t;
        }
        EXPECT_EQ(sigue, c.tickQueSigue);
    }
}

// A posture is a task until the body no longer waits; the posture the person already has, and
// hiding and showing, go on at once; the lists the entity left are those it gets back.
TEST_F(ScriptChusma, PosturasYOcultarse) {
    b.listasMundo = 0x5;
    Lanza("! SET_ESTADO_LOGICO AGACHADO ! SET_ESTADO_LOGICO AGACHADO ! SE_FANTASMA ! NOSEAS_FANTASMA "
          "! ESPERAR_INFINITO");
    persona.Update();
    EXPECT_EQ(persona.tareaScript, 6);
    EXPECT_GT(gm.paradas, 0);
    // While the body waits the task stays.
    gm.estadoForzado = GM::EN_CURSO;
    gm.esperandoMotor = 1;
    for (int i = 0; i < 3; i++) persona.Update();
    EXPECT_EQ(persona.tareaScript, 6);
    EXPECT_EQ(Codigo(), 43);
    gm.estadoForzado = GM::HECHO;
    logico.actual = EL_AGACHADO;
    // The first tick without the wait ends the task; the second posture (already crouched) only
    // advances.
    persona.Update();
    EXPECT_EQ(Codigo(), 43);
    EXPECT_EQ(persona.tareaScript, 0);
    persona.Update();
    // The hiding leaves the lists and is invisible; each instruction advances once per tick.
    EXPECT_EQ(Codigo(), 46);
    EXPECT_FALSE(b.visible);
    EXPECT_EQ(persona.flagsEntidad, 0x5);
    persona.Update();
    EXPECT_EQ(Codigo(), 47);
    EXPECT_TRUE(b.visible);
    persona.Update();
    EXPECT_EQ(Codigo(), 36);
    EXPECT_EQ(persona.tareaScript, 2);
}

// Instructions that act at once are chained within a tick, up to a bound: an endless loop of
// them goes on tick after tick instead of recursing without end.
TEST_F(ScriptChusma, CadenaDeInstruccionesInmediatasAcotada) {
    Lanza("! : BUCLE ! QUITA_VARIACION_ANDAR ! GOTO BUCLE");
    for (int i = 0; i < 5; i++) {
        persona.Update();
        EXPECT_EQ(persona.modo, 2);
        EXPECT_EQ(persona.tareaScript, 1);
        EXPECT_LE(persona.cadenaScript, ComporAliadoScript::kMaxCadenaScript + 1);
    }
    // A script that ends leaves the person to its autonomous life.
    Lanza("! QUITA_VARIACION_ANDAR");
    persona.Update();
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.tareaAuto, 1);
}

// A refused walk looks around (autonomous task 12); once the look settles the person walks back
// to where the script stood and resumes it, turning at the end to the script's angle.
TEST_F(ScriptChusma, PasoRechazadoMiraYVuelveAlScript) {
    Lanza("! ESPERAR_INFINITO");
    persona.Update();
    ASSERT_EQ(persona.tareaScript, 2);
    // Without a floor every walk is refused.
    b.poligono = nullptr;
    b.angulo = 0x20000000u;
    persona.IrAPosScript(PosMundo{}, false, false, 0, 0x40000000u);
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.tareaAuto, 12);
    EXPECT_EQ(persona.continuarScript, 1);
    EXPECT_EQ(persona.girarAlFinal, 1);
    EXPECT_EQ(persona.anguloFinal, 0x40000000u);
    ASSERT_NE(persona.vigilador, nullptr);
    // While the look goes on nothing changes.
    persona.Update();
    EXPECT_EQ(persona.tareaAuto, 12);
    // Settled: the walk back heads for where the script stood, turning to its angle at the end;
    // refused again, the person looks around once more and the script is kept.
    persona.vigilador->estado = 17;
    persona.Update();
    EXPECT_EQ(persona.scriptArrancado, 0);
    EXPECT_EQ(persona.anguloFinal, 0x20000000u);
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.tareaAuto, 12);
    EXPECT_NE(persona.script->programa, nullptr);
}

// Leaving the script for an order of the person's own (a defence) keeps the interruption and the
// next decision walks back; after a step order (which sets no-return) the interruption is dropped.
TEST_F(ScriptChusma, InterrupcionSeguidaOPerdida) {
    persona.estado |= ComporAliadoScript::kArmado;
    Lanza("! ESPERAR_INFINITO");
    persona.Update();
    Orden o;
    o.tipo = 139;
    persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.continuarScript, 1);
    persona.DecideSiguiente();
    EXPECT_EQ(persona.continuarScript, 0);
    // The walk back (refused here) keeps the script for the next decision.
    EXPECT_NE(persona.script->programa, nullptr);

    Lanza("! ESPERAR_INFINITO");
    persona.Update();
    ASSERT_EQ(persona.modo, 2);
    persona.sinVuelta = 1;
    persona.IniciaAutonomo();
    EXPECT_EQ(persona.continuarScript, 1);
    persona.DecideSiguiente();
    EXPECT_EQ(persona.continuarScript, 0);
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.tareaAuto, 1);
}

// A person in the script mode saved and loaded saves the same bytes, with its script at the same
// instruction and the wait left.
TEST_F(ScriptChusma, GrabacionEnModoScript) {
    Lanza("! ESPERAR_TIEMPO 7 ! ESPERAR_INFINITO");
    persona.Update();
    persona.Update();
    ASSERT_EQ(persona.tareaScript, 2);
    persona.anguloFinal = 0x81000000u;
    persona.girarAlFinal = 1;
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.modo, 2);
    EXPECT_EQ(otra.tareaScript, 2);
    EXPECT_EQ(otra.esperaScript, persona.esperaScript);
    EXPECT_EQ(otra.anguloFinal, 0x81000000u);
    ASSERT_NE(otra.script, nullptr);
    EXPECT_EQ(otra.script->GetCodigo(), 35);
    otra.Libera();
}

namespace {

// A scripted person's fixture with an enemy and an out-of-action entity it can see.
class CombateChusma : public ScriptChusma {
protected:
    void SetUp() override {
        ScriptChusma::SetUp();
        RegistraBichos(mundo, {&enemigo, &otro, &caido});
        b.bando = BANDO_ALIADO;
        enemigo.bando = otro.bando = BANDO_ALEMAN;
        caido.bando = BANDO_ALIADO;
        caido.flagsEstado |= 0x1;
        Situa(enemigo, 30, 20);
        Situa(otro, 15, 20);
        Situa(caido, 12, 20);
        b.vista = &vista;
        persona.civil = 0;
        persona.tipoPersona = 2;
        persona.atencion->esCivil = 0;
    }
    void TearDown() override {
        vista.percibidos.clear();
        b.vista = nullptr;
        ScriptChusma::TearDown();
    }
    static void Situa(Bicho& x, float px, float py) { x.pos[0] = px, x.pos[1] = py, x.pos[2] = 0; }
    void Ve(std::initializer_list<Bicho*> bichos) {
        vista.percibidos.clear();
        for (Bicho* x : bichos) {
            EntradaPercibida e;
            RefSegura::Set(&e.ref, x);
            vista.percibidos.push_back(e);
        }
    }

    Vista vista;
    Bicho enemigo{"SOLDADO1"};
    Bicho otro{"SOLDADO2"};
    Bicho caido{"CIVIL2"};
};

} // namespace

// The attention's sight: the first enemy in action stays unless a nearer one has a lower load or a
// higher priority; the owner's side and the fallen are skipped, scripted entities only while the
// owner is not scripted; a civilian sees only the fallen.
TEST_F(CombateChusma, AtencionEligeEnVista) {
    AtencionChusma& a = *persona.atencion;
    struct Caso {
        const char* que;
        std::vector<Bicho*> vistos;
        uint8_t civil, noScript;
        uint32_t flagsOtro;
        uint32_t prioridadOtro;
        bool otroAtacado;
        Bicho* elegido;
    };
    const Caso casos[] = {
        {"nearer, same load and priority: first stays", {&enemigo, &otro, &caido}, 0, 1, 0, 0, false, &enemigo},
        {"nearer with a higher priority", {&enemigo, &otro}, 0, 1, 0, 1, false, &otro},
        {"nearer and already attacked (lower load)", {&enemigo, &otro}, 0, 1, 0, 0, true, &otro},
        {"farther never replaces", {&otro, &enemigo}, 0, 1, 0, 0, false, &otro},
        {"fallen enemy skipped", {&otro, &enemigo}, 0, 1, 0x20, 1, false, &enemigo},
        {"scripted skipped while scripted", {&otro, &enemigo}, 0, 0, 0x10, 1, false, &enemigo},
        {"scripted seen when not scripted", {&otro, &enemigo}, 0, 1, 0x10, 1, false, &otro},
        {"own side only", {&caido}, 0, 1, 0, 0, false, nullptr},
        {"civilian sees the fallen", {&enemigo, &caido}, 1, 1, 0, 0, false, &caido},
        {"civilian ignores enemies", {&enemigo, &otro}, 1, 1, 0, 0, false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        a.Init();
        a.SetBicho(&b);
        a.esCivil = c.civil;
        a.noScript = c.noScript;
        a.atacado = c.otroAtacado ? &otro : nullptr;
        otro.flagsEstado = c.flagsOtro;
        otro.prioridadBicho = c.prioridadOtro;
        vista.percibidos.clear();
        for (Bicho* x : c.vistos) {
            EntradaPercibida e;
            RefSegura::Set(&e.ref, x);
            vista.percibidos.push_back(e);
        }
        EXPECT_EQ(a.Update(), c.elegido != nullptr);
        if (c.elegido) {
            EXPECT_EQ(a.tipo, AtencionChusma::AT_ENEMIGO);
            EXPECT_EQ(a.objetivo.GetBicho(), c.elegido);
        }
    }
    otro.prioridadBicho = 0;
    otro.flagsEstado = 0;
}

// A hit is reported once, on the first update without a sighting, with the kind and target of the
// last thing written (a sighting since overwrites them).
TEST_F(CombateChusma, AtencionDanoPendienteUnaVez) {
    AtencionChusma& a = *persona.atencion;
    a.Init();
    a.SetBicho(&b);
    a.noScript = 1;
    PosMundo p;
    p.x = 40;
    a.SetDano(p, &enemigo);
    EXPECT_TRUE(a.Update());
    EXPECT_EQ(a.tipo, AtencionChusma::AT_DANO);
    EXPECT_EQ(a.objetivo.GetBicho(), &enemigo);
    EXPECT_FALSE(a.Update());

    a.SetDano(p, &enemigo);
    Ve({&otro});
    EXPECT_TRUE(a.Update());
    EXPECT_EQ(a.tipo, AtencionChusma::AT_ENEMIGO);
    Ve({});
    EXPECT_TRUE(a.Update());
    EXPECT_EQ(a.tipo, AtencionChusma::AT_ENEMIGO);
    EXPECT_EQ(a.objetivo.GetBicho(), &otro);
    EXPECT_FALSE(a.Update());
}

// The lists the sight walks: enemies that are stunned or tied are no enemies; the load is the
// count of crowd persons attacking an entity (the one this person attacks counting one fewer); the
// dummies are looked at only when no entity in sight will do, and a dummy is targeted as its
// handling point. A civilian notices the stunned and the tied too, and a fallen one at a window.
TEST_F(CombateChusma, AtencionCargasBitsYDummies) {
    AtencionChusma& a = *persona.atencion;
    Dummy dummy;
    dummy.bicho = &enemigo;
    dummy.pos[0] = 28, dummy.pos[1] = 20;
    struct Caso {
        const char* que;
        std::vector<Bicho*> vistos;
        bool conDummy;
        uint8_t civil;
        uint64_t bitsOtro;
        int32_t atacantesEnemigo, atacantesOtro;
        bool otroAtacado;
        uint32_t flagsEnemigo;
        Bicho* elegido;
        bool comoDummy;
    };
    const Caso casos[] = {
        {"nearer with fewer attackers replaces", {&enemigo, &otro}, false, 0, 0, 2, 1, false, 0, &otro, false},
        {"nearer with more attackers stays out", {&enemigo, &otro}, false, 0, 0, 1, 2, false, 0, &enemigo, false},
        {"the attacked one counts one fewer", {&enemigo, &otro}, false, 0, 0, 2, 2, true, 0, &otro, false},
        {"equal loads, no higher priority", {&enemigo, &otro}, false, 0, 0, 1, 2, true, 0, &enemigo, false},
        {"stunned is no enemy",
         {&otro, &enemigo},
         false,
         0,
         AtencionChusma::kBitAtontado,
         0,
         0,
         false,
         0,
         &enemigo,
         false},
        {"tied by a player is no enemy",
         {&otro},
         false,
         0,
         AtencionChusma::kBitAtadoJugador,
         0,
         0,
         false,
         0,
         nullptr,
         false},
        {"bit 33 is no enemy", {&otro}, false, 0, AtencionChusma::kBit33, 0, 0, false, 0, nullptr, false},
        {"the dummy only without an entity", {&otro}, true, 0, 0, 0, 0, false, 0, &otro, false},
        {"the dummy as a handling point",
         {&otro},
         true,
         0,
         AtencionChusma::kBitAtontado,
         0,
         0,
         false,
         0,
         &enemigo,
         true},
        {"civilian: the stunned",
         {&enemigo, &otro},
         false,
         1,
         AtencionChusma::kBitAtontado,
         0,
         0,
         false,
         0,
         &otro,
         false},
        {"civilian: the tied", {&otro}, false, 1, AtencionChusma::kBitAtadoJugador, 0, 0, false, 0, &otro, false},
        {"civilian: a fallen one at a window", {}, true, 1, 0, 0, 0, false, 0x20, &enemigo, true},
        {"civilian: a standing one at a window", {}, true, 1, 0, 0, 0, false, 0, nullptr, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        a.Init();
        a.SetBicho(&b);
        a.noScript = 1;
        a.esCivil = c.civil;
        a.atacado = c.otroAtacado ? &otro : nullptr;
        otro.SetBitsTipo(c.bitsOtro);
        enemigo.numAtacantes = c.atacantesEnemigo;
        otro.numAtacantes = c.atacantesOtro;
        enemigo.flagsEstado = c.flagsEnemigo;
        Ve({});
        for (Bicho* x : c.vistos) {
            EntradaPercibida e;
            RefSegura::Set(&e.ref, x);
            vista.percibidos.push_back(e);
        }
        vista.dummiesPercibidos.clear();
        if (c.conDummy) {
            EntradaPercibida e;
            RefSegura::SetPlano(&e.ref, &dummy);
            vista.dummiesPercibidos.push_back(e);
        }
        EXPECT_EQ(a.Update(), c.elegido != nullptr);
        if (!c.elegido) continue;
        EXPECT_EQ(a.tipo, AtencionChusma::AT_ENEMIGO);
        EXPECT_EQ(a.objetivo.GetBicho(), c.elegido);
        EXPECT_EQ(a.objetivo.HasPunto(), c.comoDummy);
        if (c.comoDummy) {
            EXPECT_EQ(a.objetivo.GetPosicion().x, 28.0f);
        }
    }
    vista.dummiesPercibidos.clear();
    otro.SetBitsTipo(0);
    enemigo.numAtacantes = otro.numAtacantes = 0;
    enemigo.flagsEstado = 0;
}

// A bazooka carrier with nothing else to do picks the vehicle-like entity in sight with the fewest
// attackers (the first of equal ones), and failing that a heard one (kind 5, at its place) while it
// listens for enemies; a pending hit comes first; without a bazooka vehicles mean nothing.
TEST_F(CombateChusma, AtencionBazookaBuscaVehiculos) {
    AtencionChusma& a = *persona.atencion;
    Bicho tanque1{"TANQUE1"}, tanque2{"TANQUE2"};
    for (Bicho* t : {&tanque1, &tanque2}) {
        t->bando = BANDO_ALIADO;
        t->SetBitsTipo(AtencionChusma::kBitVehiculo);
    }
    Situa(tanque1, 80, 20);
    Situa(tanque2, 60, 20);
    Oido oido;
    Ruido ruido;
    ruido.fuente = &tanque2;
    ruido.clase = 3;
    oido.Anota(&ruido);
    b.oido = &oido;
    struct Caso {
        const char* que;
        uint8_t bazooka, buscaEnemigos;
        std::vector<Bicho*> vistos;
        int32_t atacantes1, atacantes2;
        bool dano;
        int32_t tipo;
        Bicho* elegido;
    };
    const Caso casos[] = {
        {"equal loads: the first", 1, 1, {&tanque1, &tanque2}, 0, 0, false, 2, &tanque1},
        {"the least attacked", 1, 1, {&tanque1, &tanque2}, 2, 1, false, 2, &tanque2},
        {"a hit comes first", 1, 1, {&tanque1}, 0, 0, true, 4, &enemigo},
        {"heard", 1, 1, {}, 0, 0, false, 5, &tanque2},
        {"heard, not listening", 1, 0, {}, 0, 0, false, 0, nullptr},
        {"no bazooka", 0, 1, {&tanque1}, 0, 0, false, 0, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        a.Init();
        a.SetBicho(&b);
        a.bazooka = c.bazooka;
        a.buscaEnemigos = c.buscaEnemigos;
        tanque1.numAtacantes = c.atacantes1;
        tanque2.numAtacantes = c.atacantes2;
        Ve(std::initializer_list<Bicho*>{});
        for (Bicho* x : c.vistos) {
            EntradaPercibida e;
            RefSegura::Set(&e.ref, x);
            vista.percibidos.push_back(e);
        }
        if (c.dano) a.SetDano(PosMundo{}, &enemigo);
        EXPECT_EQ(a.Update(), c.elegido != nullptr);
        if (!c.elegido) continue;
        EXPECT_EQ(a.tipo, c.tipo);
        EXPECT_EQ(a.objetivo.GetBicho(), c.elegido);
        if (c.tipo == 5) {
            EXPECT_EQ(a.pos.x, 60.0f);
        }
    }
    b.oido = nullptr;
}

// What the senses report (message 38): an allied owner takes soldiers and patrol soldiers, and a
// vehicle only with a bazooka; a German one takes entities of another side with kind bit 1 or 14;
// a neutral one nothing.
TEST_F(CombateChusma, AtencionFiltraLoQueReportanLosSentidos) {
    AtencionChusma& a = *persona.atencion;
    struct Caso {
        const char* que;
        int32_t bandoDueno, tipoOtro, bandoOtro;
        uint64_t bitsOtro;
        uint8_t bazooka;
        bool acepta;
    };
    const Caso casos[] = {
        {"allied: soldier", BANDO_ALIADO, TPB_SOLDADO, BANDO_ALEMAN, 0, 0, true},
        {"allied: patrol soldier", BANDO_ALIADO, TPB_PATRULLERO, BANDO_ALEMAN, 0, 0, true},
        {"allied: a vehicle without a bazooka", BANDO_ALIADO, 0, BANDO_ALEMAN, AtencionChusma::kBitVehiculo, 0, false},
        {"allied: a vehicle with a bazooka", BANDO_ALIADO, 0, BANDO_ALEMAN, AtencionChusma::kBitVehiculo, 1, true},
        {"German: bit 1 of another side", BANDO_ALEMAN, 0, BANDO_ALIADO, 0x2, 0, true},
        {"German: bit 14 of another side", BANDO_ALEMAN, 0, BANDO_NEUTRAL, 0x4000, 0, true},
        {"German: its own side", BANDO_ALEMAN, 0, BANDO_ALEMAN, 0x2, 0, false},
        {"German: other bits", BANDO_ALEMAN, TPB_SOLDADO, BANDO_ALIADO, 0x1, 0, false},
        {"neutral", BANDO_NEUTRAL, TPB_SOLDADO, BANDO_ALEMAN, 0x4002, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        a.Init();
        a.SetBicho(&b);
        a.bazooka = c.bazooka;
        b.bando = c.bandoDueno;
        otro.tipo = c.tipoOtro;
        otro.bando = c.bandoOtro;
        otro.SetBitsTipo(c.bitsOtro);
        a.OnSentido(&otro);
        EXPECT_EQ(a.sentidoPendiente, c.acepta ? 1 : 0);
        EXPECT_EQ(a.tipo, c.acepta ? AtencionChusma::AT_SENTIDO : AtencionChusma::AT_NINGUNA);
    }
    b.bando = BANDO_ALIADO;
    otro.tipo = 0;
    otro.bando = BANDO_ALEMAN;
    otro.SetBitsTipo(0);
}

// In a shared vision group the attention tells the group everything in sight, entities and dummies;
// with nothing of its own it takes up the sighting the group gave it (kind 2 for a vehicle-like
// entity, else 1, at the sighting's place).
TEST_F(CombateChusma, AtencionConVistaCompartida) {
    ASSERT_EQ(g_VistaCompartida.Init(), 0);
    AtencionChusma& a = *persona.atencion;
    MiembroVistaCompartida m;
    m.clave = 7;
    m.bicho = &b;
    ASSERT_TRUE(g_VistaCompartida.AddMiembro(7, &m));
    a.Init();
    a.SetBicho(&b);
    a.noScript = 1;
    a.vistaCompartida = 1;
    a.miembro = &m;
    Dummy dummy;
    dummy.bicho = &otro;
    Ve({&enemigo, &caido});
    EntradaPercibida e;
    RefSegura::SetPlano(&e.ref, &dummy);
    vista.dummiesPercibidos.push_back(e);
    EXPECT_TRUE(a.Update());
    EXPECT_EQ(g_VistaCompartida.GetGrupo(7)->vistos.GetNumElementos(), 3);
    EXPECT_TRUE(m.flags & MiembroVistaCompartida::FL_VISTO);
    vista.dummiesPercibidos.clear();

    Ve({});
    m.flags = MiembroVistaCompartida::FL_ADOPTADO;
    for (const uint64_t bits : {uint64_t(0), AtencionChusma::kBitVehiculo}) {
        SCOPED_TRACE(bits);
        otro.SetBitsTipo(bits);
        m.objetivo.SetBicho(&otro);
        EXPECT_TRUE(a.Update());
        EXPECT_EQ(a.tipo, bits ? AtencionChusma::AT_VEHICULO : AtencionChusma::AT_ENEMIGO);
        EXPECT_EQ(a.objetivo.GetBicho(), &otro);
        EXPECT_EQ(a.pos.x, 15.0f);
    }
    // Outside a group the same record means nothing.
    a.vistaCompartida = 0;
    EXPECT_FALSE(a.Update());
    otro.SetBitsTipo(0);
    m.objetivo.Clear();
    g_VistaCompartida.RemoveMiembro(7, &m);
    g_VistaCompartida.Release();
}

// Every held target counts its holder among the entity's attackers while it is held: the attack
// raises the count, each tick lets it go and takes it again, ending the task brings it down; a load
// counts the loaded person again, and a released person leaves it.
TEST_F(CombateChusma, AtacantesContadosMientrasSeSostiene) {
    persona.estado |= 0x1000u;
    Ve({&enemigo});
    persona.Update();
    ASSERT_EQ(persona.tareaAuto, 4);
    EXPECT_EQ(enemigo.numAtacantes, 1);
    for (int i = 0; i < 3; i++) persona.Update();
    EXPECT_EQ(enemigo.numAtacantes, 1);
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.objetivoAtaque.GetBicho(), &enemigo);
    EXPECT_EQ(enemigo.numAtacantes, 2);
    otra.Libera();
    EXPECT_EQ(enemigo.numAtacantes, 1);
    // Another person attacking the enemy makes the next one this person sees the lighter load.
    Ve({&enemigo, &otro});
    enemigo.numAtacantes = 3;
    persona.Update();
    EXPECT_EQ(persona.objetivoAtaque.GetBicho(), &otro);
    EXPECT_EQ(otro.numAtacantes, 1);
    EXPECT_EQ(enemigo.numAtacantes, 2);
    persona.IniciaAutonomo();
    EXPECT_EQ(otro.numAtacantes, 0);
    EXPECT_EQ(enemigo.numAtacantes, 2);
    enemigo.numAtacantes = 0;
}

// The autonomous decision: a combatant attacks what it sees and investigates a hit; a civilian
// escapes from what it sees (task 11) and never investigates; a person that does not fight stays
// deciding.
TEST_F(CombateChusma, DecisionAutonoma) {
    struct Caso {
        const char* que;
        int32_t tipoPersona;
        bool combatiente, ve, dano;
        int32_t tarea, fase;
    };
    const Caso casos[] = {
        {"sees an enemy", 2, true, true, false, 4, 19},    {"hit", 2, true, false, true, 9, 29},
        {"civilian escapes", 7, true, true, false, 11, 0}, {"civilian hit", 7, true, false, true, 1, 0},
        {"not fighting", 2, false, true, false, 1, 0},     {"nothing", 2, true, false, false, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        persona.IniciaAutonomo();
        persona.tipoPersona = c.tipoPersona;
        persona.estado = c.combatiente ? (persona.estado | 0x1000u) : (persona.estado & ~0x1000u);
        Ve(c.ve ? std::initializer_list<Bicho*>{&enemigo} : std::initializer_list<Bicho*>{});
        if (c.dano) persona.atencion->SetDano(PosMundo{}, &enemigo);
        persona.Update();
        EXPECT_EQ(persona.modo, 3);
        EXPECT_EQ(persona.tareaAuto, c.tarea);
        EXPECT_EQ(persona.faseAuto, c.fase);
        if (c.tarea == 4) {
            EXPECT_EQ(persona.objetivoAtaque.GetBicho(), &enemigo);
            EXPECT_EQ(persona.atencion->atacado, &enemigo);
        }
    }
    // Ending the attack releases its target.
    persona.IniciaAutonomo();
    EXPECT_TRUE(persona.objetivoAtaque.IsVacio());
    EXPECT_EQ(persona.atencion->atacado, nullptr);
}

// The defence: posture, then the turn, then the watch; the entity is posed and the attention stops
// listening; an enemy in sight is looked at and aimed at; ending the task undoes the pose.
TEST_F(CombateChusma, DefensaPasaPorSusFases) {
    persona.estado |= ComporAliadoScript::kArmado | 0x1000u;
    Ve({});
    persona.IniciaDefensa(1);
    EXPECT_EQ(persona.tareaAuto, 2);
    EXPECT_EQ(persona.faseAuto, 1);
    EXPECT_TRUE(b.flagsEstado & 0x80000u);
    EXPECT_EQ(persona.atencion->buscaEnemigos, 0);
    gm.estadoForzado = GM::EN_CURSO;
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 1);
    gm.estadoForzado = GM::HECHO;
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 3);
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 2);
    // An enemy: look and aim (phase 4); with no shooter the person holds there.
    Ve({&enemigo});
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 4);
    EXPECT_EQ(persona.objetivoDefensa.GetBicho(), &enemigo);
    // A turn of the defence heading while defending goes back to the turn.
    persona.DefiendeHacia(0x40000000u);
    EXPECT_EQ(persona.faseAuto, 3);
    EXPECT_EQ(persona.anguloDefensa, 0x40000000u);
    persona.IniciaAutonomo();
    EXPECT_FALSE(b.flagsEstado & 0x80000u);
    EXPECT_EQ(persona.atencion->buscaEnemigos, 1);
    EXPECT_TRUE(persona.objetivoDefensa.IsVacio());
}

namespace {

// An armed person with a shooter whose state the test sets, and a closed window west of it.
class PuestoChusma : public CombateChusma {
protected:
    void SetUp() override {
        CombateChusma::SetUp();
        ventana.tipo = TPB_VENTANA;
        ventana.datosTipo = &datos;
        Situa(ventana, 40, 20);
        ventana.angulo = 0;
        ventana.poligono = &pol;
        datos.pos[0] = 38, datos.pos[1] = 20;
        RegistraBichos(mundo, {&ventana});
        persona.estado |= ComporAliadoScript::kArmado | 0x1000u;
        persona.disparador = std::make_unique<Disparador>();
        Ve({});
    }
    void TearDown() override {
        persona.IniciaAutonomo();
        ventana.datosTipo = nullptr;
        CombateChusma::TearDown();
    }
    // Walks to the post, turns, settles and aims until it watches (phase 13).
    void HastaVigilia() {
        persona.IniciaPuesto(&ventana, false);
        gm.estadoForzado = GM::HECHO;
        for (int32_t fase : {10, 11, 12}) {
            persona.Update();
            ASSERT_EQ(persona.faseAuto, fase);
        }
        persona.disparador->estado = Disparador::DISP_LEVANTADO;
        persona.Update();
        ASSERT_EQ(persona.faseAuto, 13);
    }

    Bicho ventana{"VENTANA1"};
    DatosVentana datos;
};

} // namespace

// The post: walk, turn out of the window, stand exactly at it with the motor off, aim, take the
// window and watch; the watch looks at the window's use position; leaving gives the window and the
// motor back.
TEST_F(PuestoChusma, LlegaSeColocaYVigila) {
    persona.IniciaPuesto(&ventana, false);
    EXPECT_EQ(persona.tareaAuto, 3);
    EXPECT_EQ(persona.faseAuto, 9);
    EXPECT_FLOAT_EQ(persona.posPuesto.x, 38.0f);
    EXPECT_TRUE(b.flagsEstado & 0x80000u);
    gm.estadoForzado = GM::EN_CURSO;
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 9);

    HastaVigilia();
    EXPECT_FLOAT_EQ(b.pos[0], 40.0f);
    EXPECT_EQ(b.angulo, 0x80000000u);
    EXPECT_EQ(b.ventana, &ventana);
    EXPECT_EQ(persona.esperaPuesto, 0);
    // Nothing to shoot at: the watch starts over every 25 ticks and never leaves phase 13.
    for (int i = 0; i < 60; i++) persona.Update();
    EXPECT_EQ(persona.faseAuto, 13);
    EXPECT_LT(persona.esperaPuesto, 25);

    persona.IniciaAutonomo();
    EXPECT_EQ(b.ventana, nullptr);
    EXPECT_FALSE(b.flagsEstado & 0x80000u);
    EXPECT_EQ(persona.atencion->buscaEnemigos, 1);
    EXPECT_EQ(persona.puesto, nullptr);
}

// A window opened while the person walks to it sends the person back to deciding.
TEST_F(PuestoChusma, VentanaAbiertaAlLlegarLaDeja) {
    persona.IniciaPuesto(&ventana, true);
    datos.abierta = 1;
    gm.estadoForzado = GM::EN_CURSO;
    const int32_t paradas = gm.paradas;
    persona.Update();
    EXPECT_EQ(persona.tareaAuto, 1);
    EXPECT_GT(gm.paradas, paradas);
    EXPECT_EQ(persona.opcionModelo, 1);
    EXPECT_FALSE(b.flagsEstado & 0x80000u);
}

// An enemy in sight is looked at and, after 25 ticks of watch, shot at; a shot that cannot be made
// or has ended pauses 50 ticks (or watches again at once while leaning at the window) and the pause
// ends turning back to the post's facing.
TEST_F(PuestoChusma, ApuntaDisparaYPausa) {
    HastaVigilia();
    Ve({&enemigo});
    for (int i = 0; i < 24; i++) persona.Update();
    EXPECT_EQ(persona.faseAuto, 13);
    EXPECT_EQ(persona.objetivoPuesto.GetBicho(), &enemigo);
    // No weapon: the shot cannot be made.
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 18);
    EXPECT_EQ(persona.esperaPuesto, 50);
    // With a target the pause keeps trying the shot, and so keeps its full length.
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 18);
    EXPECT_EQ(persona.esperaPuesto, 50);

    // A shot under way ends or fails: a pause, or the watch again while leaning at the window.
    Ve({});
    struct Caso {
        const char* que;
        int32_t fin, estadoLogico, fase, espera;
    };
    const Caso casos[] = {
        {"ended", Disparador::DISP_TERMINADO, 0, 18, 50},
        {"failed", Disparador::DISP_PERDIDO, 0, 18, 50},
        {"ended at the window", Disparador::DISP_TERMINADO, 3, 13, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        persona.faseAuto = 15;
        logico.actual = logico.pendiente = c.estadoLogico;
        persona.disparador->estado = Disparador::DISP_DISPARANDO;
        persona.Update();
        EXPECT_EQ(persona.faseAuto, 15);
        persona.disparador->estado = c.fin;
        persona.Update();
        EXPECT_EQ(persona.faseAuto, c.fase);
        EXPECT_EQ(persona.esperaPuesto, c.espera);
    }
    logico.actual = logico.pendiente = 0;
    persona.faseAuto = 18;
    persona.esperaPuesto = 50;
    // Without a target the pause runs out and the person turns back to the window.
    Ve({});
    gm.estadoForzado = GM::EN_CURSO;
    for (int i = 0; i < 50; i++) persona.Update();
    EXPECT_EQ(persona.faseAuto, 18);
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 10);
}

// A person watching from its post without its window that finds itself away from the post when
// its watch starts over walks back to the post (phase 17) and watches again once the walk ends,
// arrived or not; within reach of the post, or leaning at its window, it just watches on.
TEST_F(PuestoChusma, LejosDelPuestoVuelveAndando) {
    HastaVigilia();
    struct Caso {
        const char* que;
        float x;
        bool enVentana;
        int32_t fase;
    };
    const Caso casos[] = {
        {"at the window, far", 100, true, 13},
        {"within reach", 60, false, 13},
        {"beyond reach", 70, false, 17},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        persona.faseAuto = 13;
        persona.esperaPuesto = 0;
        b.pos[0] = c.x + 0.5f;
        b.ventana = c.enVentana ? &ventana : nullptr;
        gm.estadoForzado = GM::HECHO;
        for (int i = 0; i < 24; i++) persona.Update();
        EXPECT_EQ(persona.faseAuto, 13);
        persona.Update();
        EXPECT_EQ(persona.faseAuto, c.fase);
    }
    EXPECT_EQ(gm.GetTipoOrden(), GM::ORDEN_IR_A_POS);
    EXPECT_EQ(gm.GetDestino().x, 40.0f);
    EXPECT_EQ(gm.GetDestino().y, 20.0f);
    for (const int32_t fin : {GM::HECHO, GM::FALLIDO}) {
        SCOPED_TRACE(fin);
        persona.faseAuto = 17;
        gm.estadoForzado = GM::EN_CURSO;
        persona.Update();
        EXPECT_EQ(persona.faseAuto, 17);
        gm.estadoForzado = fin;
        persona.Update();
        EXPECT_EQ(persona.faseAuto, 13);
        EXPECT_EQ(persona.esperaPuesto, 0);
    }
    b.ventana = nullptr;
}

// Order 142 while manning the post watches the order's point from it; the post, its point and its
// counter are saved.
TEST_F(PuestoChusma, VigilaUnPuntoDesdeElPuestoYSeGraba) {
    HastaVigilia();
    for (int i = 0; i < 5; i++) persona.Update();
    Orden o;
    o.tipo = 142;
    o.SetFloat(0, 60);
    o.SetFloat(4, 70);
    o.SetRef(12, &pol);
    persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(persona.tareaAuto, 3);
    EXPECT_EQ(persona.faseAuto, 13);
    EXPECT_EQ(persona.esperaPuesto, 0);
    EXPECT_FLOAT_EQ(persona.posPuesto.x, 60.0f);
    EXPECT_FLOAT_EQ(persona.posPuesto.y, 70.0f);
    persona.Update();
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.puesto, &ventana);
    EXPECT_FLOAT_EQ(otra.posPuesto.y, 70.0f);
    EXPECT_EQ(otra.esperaPuesto, 1);
    otra.Libera();
}

namespace {

// Keeps the mission events it hears.
class OyenteCuracion : public Bicho {
public:
    explicit OyenteCuracion(const char* n) : Bicho(n) {}
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (evento == MSG_EVENTO_MISION) eventos.push_back(int32_t(parametro));
        Bicho::NotifyEvento(evento, parametro);
    }
    std::vector<int32_t> eventos;
};

// Keeps the entity events the interface is told.
struct ServiciosCuracion : ServiciosPartida {
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void NotificaEventoBicho(Bicho*, int32_t evento) override { eventos.push_back(evento); }
    std::vector<int32_t> eventos;
};

class CuracionChusma : public ScriptChusma {
protected:
    void SetUp() override {
        ScriptChusma::SetUp();
        anteriores = GetServiciosPartida();
        SetServiciosPartida(&servicios);
        RegistraBichos(mundo, {&oyente});
        ASSERT_EQ(mision.AddReceptorEvento(kCuracion, &oyente), 0);
        persona.eventoCuracion = kCuracion;
    }
    void TearDown() override {
        SetServiciosPartida(anteriores);
        ScriptChusma::TearDown();
    }
    // Ticks until the interface is told of one more play; the ticks taken, or -1 after 300.
    int HastaOtroAviso() {
        const size_t n = servicios.eventos.size();
        for (int i = 1; i <= 300; i++) {
            persona.Update();
            if (servicios.eventos.size() > n) return i;
        }
        return -1;
    }

    static constexpr int32_t kCuracion = IdCuatroLetras("CURA");
    ServiciosPartida* anteriores = nullptr;
    ServiciosCuracion servicios;
    OyenteCuracion oyente{"OYENTE"};
};

} // namespace

// A dying person takes no orders and tells the interface of every play of its animation, the
// next one after a pause of 0 to 200 ticks (no frames here), not always the same.
TEST_F(CuracionChusma, MoribundoRepiteConPausasAlAzar) {
    persona.estado |= ComporAliadoScript::kArmado;
    persona.IniciaMoribundo();
    EXPECT_EQ(persona.tareaAuto, 5);
    EXPECT_EQ(persona.estadoHerido, 2);
    EXPECT_EQ(persona.opcionModelo, 1);
    persona.Update();
    ASSERT_EQ(servicios.eventos, std::vector<int32_t>{1});
    std::vector<int> pausas;
    for (int i = 0; i < 12; i++) {
        const int t = HastaOtroAviso();
        ASSERT_GE(t, 1);
        ASSERT_LE(t, 201);
        pausas.push_back(t);
    }
    EXPECT_GT(std::set<int>(pausas.begin(), pausas.end()).size(), 1u);
    EXPECT_EQ(std::count(servicios.eventos.begin(), servicios.eventos.end(), 1), 13);
    for (int32_t orden : {139, 20, 149}) {
        Orden o;
        o.tipo = orden;
        persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
        EXPECT_EQ(persona.tareaAuto, 5);
    }
    EXPECT_TRUE(oyente.eventos.empty());
}

// Healing (111) fires the healing event at once, dying or not; the person then plays its healing,
// and goes back to its own life, the interface told the healing ended.
TEST_F(CuracionChusma, CuracionLanzaSuEventoYVuelveASuVida) {
    struct Caso {
        const char* que;
        bool moribundo;
    };
    for (const Caso c : {Caso{"dying", true}, Caso{"not dying", false}}) {
        SCOPED_TRACE(c.que);
        oyente.eventos.clear();
        servicios.eventos.clear();
        persona.IniciaAutonomo();
        if (c.moribundo) persona.IniciaMoribundo();
        persona.Mensaje(111, 0);
        EXPECT_EQ(persona.tareaAuto, 6);
        EXPECT_EQ(persona.estadoHerido, 1);
        EXPECT_EQ(persona.opcionModelo, 0);
        EXPECT_EQ(oyente.eventos, std::vector<int32_t>{kCuracion});
        // The healing starts on the next tick and lasts its frames (at least one tick).
        persona.Update();
        const int32_t frames = persona.esperaCurado;
        ASSERT_GE(frames, 0);
        EXPECT_EQ(persona.tareaAuto, 6);
        int ticks = 0;
        while (persona.tareaAuto == 6 && ticks < 100) {
            persona.Update();
            ticks++;
        }
        EXPECT_EQ(ticks, std::max(frames, 1));
        EXPECT_EQ(persona.tareaAuto, 1);
        EXPECT_EQ(servicios.eventos.back(), 2);
        EXPECT_EQ(oyente.eventos.size(), 1u);
    }
    // The dying and healing counters are saved.
    persona.IniciaMoribundo();
    persona.Update();
    persona.esperaCurado = 7;
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.tareaAuto, 5);
    EXPECT_EQ(otra.esperaMoribundo, persona.esperaMoribundo);
    EXPECT_EQ(otra.esperaCurado, persona.esperaCurado);
    otra.Libera();
}

// SMITH is wounded: on its first tick the wounded bit shows in the mark word and the person lies
// dying (a tied one lies tied); wounded and dying survive a save; placing the dying person by
// order 26 fires the healing event. Other kinds start their own life, the mark clear.
TEST_F(CuracionChusma, HeridoEmpiezaMuriendoYSeGraba) {
    struct Caso {
        const char* descripcion;
        uint8_t herido;
        int32_t tarea;
    };
    for (const Caso c : {Caso{"[ .SMITH 1 .DISPARADOR [ ] ]", 1, 5}, Caso{"[ .CIVIL 1 ]", 0, 1},
                         Caso{"[ .SOLDADO_ALIADO 1 .DISPARADOR [ ] ]", 0, 1},
                         Caso{"[ .SMITH 1 .EMPIEZA_ATADO 1 .DISPARADOR [ ] ]", 1, 10}}) {
        SCOPED_TRACE(c.descripcion);
        persona.gestorMovimiento = persona.gestorPropio.get();
        persona.QuitaBicho();
        b.flagsHerido = 0;
        ASSERT_EQ(persona.Init(Nodo(c.descripcion)), 0);
        ASSERT_EQ(persona.SetBicho(&b), 0);
        persona.gestorMovimiento = &gm;
        persona.registroInterfaz.p.flagsMarca = 0x1;
        persona.Update();
        EXPECT_EQ(b.flagsHerido, c.herido);
        EXPECT_EQ(persona.modo, 3);
        EXPECT_EQ(persona.tareaAuto, c.tarea);
        EXPECT_EQ(persona.registroInterfaz.p.flagsMarca, c.herido ? 0x41u : 0x1u);
    }
    persona.gestorMovimiento = persona.gestorPropio.get();
    persona.QuitaBicho();
    ASSERT_EQ(persona.Init(Nodo("[ .SMITH 1 .DISPARADOR [ ] ]")), 0);
    ASSERT_EQ(persona.SetBicho(&b), 0);
    persona.gestorMovimiento = &gm;
    persona.eventoCuracion = kCuracion;
    persona.Update();
    ASSERT_EQ(persona.estadoHerido, 2);
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.estadoHerido, 2);
    EXPECT_EQ(otra.tareaAuto, 5);
    otra.Libera();
    // Placed by order 26, the dying person is healed.
    Orden o;
    o.tipo = 26;
    persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(persona.estadoHerido, 1);
    EXPECT_EQ(oyente.eventos, std::vector<int32_t>{kCuracion});
}

// The wounded bit is the entity's: one set by anything else makes the person start dying, and
// the person's block no longer carries it (its byte stays zero).
TEST_F(CuracionChusma, HeridoPorElBitDelBicho) {
    persona.gestorMovimiento = persona.gestorPropio.get();
    persona.QuitaBicho();
    ASSERT_EQ(persona.Init(Nodo("[ .CIVIL 1 ]")), 0);
    ASSERT_EQ(persona.SetBicho(&b), 0);
    persona.gestorMovimiento = &gm;
    b.flagsHerido = Bicho::kHerido;
    persona.Update();
    EXPECT_EQ(persona.tareaAuto, 5);
    EXPECT_EQ(persona.estadoHerido, 2);
    persona.gestorMovimiento = persona.gestorPropio.get();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(persona.Serializa(1, &w), 0);
    const auto conBit = BytesEscritos(w);
    b.flagsHerido = 0;
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(persona.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), conBit);
    persona.gestorMovimiento = &gm;
}

// The other messages: whether a script may take the person (95), what target it is after (81), the
// liberation request (205) and interaction (235) firing their events, a costume and a weapon handed
// over (150-152), a script making the person unselectable (221, processed on the next tick).
TEST_F(CuracionChusma, MensajesDeConsultaEventosYObjetos) {
    struct CasoScript {
        const char* que;
        int32_t modo, tarea;
        uint8_t libre;
    };
    for (const CasoScript c :
         {CasoScript{"script", 2, 3, 1}, CasoScript{"deciding", 3, 1, 1}, CasoScript{"dying", 3, 5, 0},
          CasoScript{"defending", 3, 2, 0}, CasoScript{"stunned", 6, 0, 0}, CasoScript{"fleeing", 8, 0, 0}}) {
        SCOPED_TRACE(c.que);
        persona.modo = c.modo;
        persona.tareaAuto = persona.tareaScript = c.tarea;
        RespuestaTomaScript r;
        r.libre = 7;
        persona.Mensaje(95, reinterpret_cast<intptr_t>(&r));
        EXPECT_EQ(r.libre, c.libre);
    }
    // 81: the entity of the defence target, the handling point of an attack target, nothing else.
    Bicho objetivo{"OBJETIVO"};
    PuntoManejo punto;
    persona.modo = 3;
    persona.tareaAuto = 2;
    persona.objetivoDefensa.SetBicho(&objetivo);
    persona.objetivoAtaque.SetPuntoManejo(&punto);
    RespuestaAlerta r;
    persona.Mensaje(81, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r.respuesta, 3);
    EXPECT_EQ(r.bicho, &objetivo);
    persona.tareaAuto = 4;
    persona.Mensaje(81, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r.respuesta, 4);
    EXPECT_EQ(r.bicho, nullptr);
    EXPECT_EQ(r.punto, &punto);
    persona.tareaAuto = 1;
    persona.Mensaje(81, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r.respuesta, 0);
    EXPECT_EQ(r.punto, nullptr);
    persona.objetivoDefensa.Clear();
    persona.objetivoAtaque.Clear();

    // 205 fires the liberation event only to a prisoner (task 10), each time.
    constexpr int32_t kLiberado = IdCuatroLetras("LIBR"), kInteractua = IdCuatroLetras("INTR");
    ASSERT_EQ(mision.AddReceptorEvento(kLiberado, &oyente), 0);
    ASSERT_EQ(mision.AddReceptorEvento(kInteractua, &oyente), 0);
    persona.eventoLiberado = kLiberado;
    persona.Mensaje(205, 0);
    EXPECT_TRUE(oyente.eventos.empty());
    persona.tareaAuto = 10;
    persona.Mensaje(205, 0);
    persona.Mensaje(205, 0);
    EXPECT_EQ(oyente.eventos, (std::vector<int32_t>{kLiberado, kLiberado}));
    EXPECT_TRUE(persona.estado & 0x400u);
    persona.IniciaAutonomo();
    oyente.eventos.clear();

    // 235: no longer interactable, the event fired; a person not manageable until then becomes so.
    struct CasoInteraccion {
        bool noManejable;
        uint32_t seleccion;
    };
    for (const CasoInteraccion c : {CasoInteraccion{false, 0x10u}, CasoInteraccion{true, 0xC0u}}) {
        SCOPED_TRACE(c.noManejable);
        oyente.eventos.clear();
        persona.eventoInteractuar = kInteractua;
        persona.flagsSeleccion = 0;
        b.flagsSeleccion = 0x810;
        if (c.noManejable) persona.estado |= ComporAliadoScript::kNoManejable;
        persona.Mensaje(235, 0);
        EXPECT_EQ(b.flagsSeleccion, c.seleccion);
        EXPECT_FALSE(persona.estado & ComporAliadoScript::kNoManejable);
        EXPECT_EQ(oyente.eventos, std::vector<int32_t>{kInteractua});
    }

    // A costume marks only a person that may disguise itself, and only when handed over or taken.
    Bicho traje{"TRAJE"};
    traje.tipo = ComporAliadoScript::kTipoTraje;
    for (int32_t evento : {150, 151, 152}) {
        SCOPED_TRACE(evento);
        persona.estado &= ~(ComporAliadoScript::kTrajeRecibido | ComporAliadoScript::kPuedeDisfrazarse);
        persona.Mensaje(evento, reinterpret_cast<intptr_t>(&traje));
        EXPECT_FALSE(persona.estado & ComporAliadoScript::kTrajeRecibido);
        persona.estado |= ComporAliadoScript::kPuedeDisfrazarse;
        persona.Mensaje(evento, reinterpret_cast<intptr_t>(&traje));
        EXPECT_EQ(bool(persona.estado & ComporAliadoScript::kTrajeRecibido), evento != 152);
        EXPECT_FALSE(persona.estado & ComporAliadoScript::kArmaCambiada);
    }

    // 221: on the next tick the person is out of the selection for good and no longer fights; the
    // interface lets it go from the selection it is in.
    struct InterfazQueDeselecciona : ConsultasInterfaz {
        bool IsSeleccionMultiple() const override { return false; }
        void DeseleccionaBicho(Bicho* x) override { deseleccionados.push_back(x); }
        std::vector<Bicho*> deseleccionados;
    } interfaz;
    SetConsultasInterfaz(&interfaz);
    persona.estado |= ComporAliadoScript::kCombatiente;
    b.flagsSeleccion = 0x50;
    persona.Mensaje(221, 0);
    EXPECT_EQ(b.flagsSeleccion, 0x50u);
    EXPECT_TRUE(interfaz.deseleccionados.empty());
    persona.Update();
    persona.Update();
    EXPECT_EQ(interfaz.deseleccionados, std::vector<Bicho*>{&b}) << "once, on the tick after the message";
    SetConsultasInterfaz(nullptr);
    EXPECT_EQ(b.flagsSeleccion, 0u);
    EXPECT_TRUE(persona.estado & ComporAliadoScript::kNoSeleccionable);
    EXPECT_FALSE(persona.estado & (ComporAliadoScript::kCombatiente | ComporAliadoScript::kPideNoSeleccionable));

    // The events and the selection word are saved.
    persona.interactuable = 1;
    persona.flagsSeleccion = 0xC0;
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.eventoLiberado, kLiberado);
    EXPECT_EQ(otra.eventoInteractuar, kInteractua);
    EXPECT_EQ(otra.interactuable, 1);
    EXPECT_EQ(otra.flagsSeleccion, 0xC0u);
    otra.Libera();
}

// POS_PREDEF_INICIAL: on its first tick the person is sent to the world's position of that name
// (at once, taking it) instead of taking its initial posture; an unknown name takes the posture.
// The name is saved with the person.
TEST_F(ScriptChusma, PosicionPredefinidaInicial) {
    Transfer puesto;
    puesto.SetNombre("PUESTO_A");
    nombres.Add(&puesto);
    struct Caso {
        const char* descripcion;
        int32_t orden;
    };
    for (const Caso c :
         {Caso{"[ .CIVIL 1 .POS_PREDEF_INICIAL puesto_a .POSTURA_INICIAL AGACHADO ]", GM::ORDEN_USAR_POSICION_YA},
          Caso{"[ .CIVIL 1 .POS_PREDEF_INICIAL OTRO .POSTURA_INICIAL AGACHADO ]", GM::ORDEN_POSTURA_YA},
          Caso{"[ .CIVIL 1 .POSTURA_INICIAL AGACHADO ]", GM::ORDEN_POSTURA_YA}}) {
        SCOPED_TRACE(c.descripcion);
        persona.gestorMovimiento = persona.gestorPropio.get();
        persona.QuitaBicho();
        ASSERT_EQ(persona.Init(Nodo(c.descripcion)), 0);
        ASSERT_EQ(persona.SetBicho(&b), 0);
        persona.gestorMovimiento = &gm;
        persona.Update();
        EXPECT_EQ(gm.GetTipoOrden(), c.orden);
        EXPECT_EQ(persona.modo, 3);
    }
    persona.gestorMovimiento = persona.gestorPropio.get();
    persona.QuitaBicho();
    ASSERT_EQ(persona.Init(Nodo("[ .CIVIL 1 .POS_PREDEF_INICIAL PUESTO_A ]")), 0);
    ASSERT_EQ(persona.SetBicho(&b), 0);
    persona.gestorMovimiento = &gm;
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_STREQ(otra.posPredefInicial, "PUESTO_A");
    otra.Libera();
    nombres.Vacia();
}

// The description's switches and codes of interaction, liberation and disguise.
TEST_F(ScriptChusma, LeeInteraccionYEventos) {
    ComporAliadoScript p;
    ASSERT_EQ(p.Init(Nodo("[ .INTERACTUABLE 1 .EVENTO_AL_INTERACTUAR HABLA .EVENTO_AL_SER_LIBERADO LIB "
                          ".NO_MANEJABLE_HASTA_INTERACTUAR 1 .PUEDO_DISFRAZARME 1 ]")),
              0);
    EXPECT_EQ(p.interactuable, 1);
    EXPECT_EQ(p.eventoInteractuar, IdCuatroLetras("HABL"));
    EXPECT_EQ(p.eventoLiberado, int32_t(uint32_t('L') << 24 | uint32_t('I') << 16 | uint32_t('B') << 8));
    EXPECT_TRUE(p.estado & ComporAliadoScript::kNoManejable);
    EXPECT_TRUE(p.estado & ComporAliadoScript::kPuedeDisfrazarse);
    // A short code keeps zero low bytes; without INTERACTUABLE its event is not read.
    ASSERT_EQ(p.Init(Nodo("[ .EVENTO_AL_INTERACTUAR HABLA ]")), 0);
    EXPECT_EQ(p.interactuable, 0);
    EXPECT_EQ(p.eventoInteractuar, 0);
    p.Libera();
}

// SET_INVISIBLE takes the person's own kinds out of what others perceive, and gives them back,
// leaving the entity's other kind bits alone.
TEST_F(ScriptChusma, InvisibleQuitaYDevuelveSusTipos) {
    persona.bitsPropios = 0x4000;
    b.SetBitsTipo(0x4001);
    Lanza("! SET_INVISIBLE TRUE ! ESPERAR_TIEMPO -1");
    ASSERT_TRUE(TickHasta(35));
    EXPECT_EQ(b.GetBitsTipo(), 0x1u);
    Lanza("! SET_INVISIBLE FALSE ! ESPERAR_TIEMPO -1");
    ASSERT_TRUE(TickHasta(35));
    EXPECT_EQ(b.GetBitsTipo(), 0x4001u);
    // Invisible again, leaving the script gives the kinds back; a new script starts with them.
    Lanza("! SET_INVISIBLE TRUE ! ESPERAR_TIEMPO -1");
    ASSERT_TRUE(TickHasta(35));
    EXPECT_EQ(b.GetBitsTipo(), 0x1u);
    persona.IniciaAutonomo();
    EXPECT_EQ(b.GetBitsTipo(), 0x4001u);
    b.SetBitsTipo(0x1);
    Lanza("! ESPERAR_TIEMPO -1");
    EXPECT_EQ(b.GetBitsTipo(), 0x4001u);
    // A dying person takes no script.
    persona.IniciaMoribundo();
    PeticionScript p;
    p.programa = persona.script->programa;
    p.grupo = &grupo;
    persona.Mensaje(GrupoScript::kEventoLanzaScript, reinterpret_cast<intptr_t>(&p));
    EXPECT_FALSE(p.iniciada);
    EXPECT_EQ(persona.tareaAuto, 5);
}

// VIGILA_ZONAPOSACT keeps the person on guard (task 11) for its ticks, for ever with -1; an
// unarmed guard only waits. Its counters are saved.
TEST_F(ScriptChusma, GuardiaDuraSusTicks) {
    struct Caso {
        int32_t ticks;
        int tickQueSigue; // 0: never within 30
    };
    for (const Caso c : {Caso{0, 1}, Caso{1, 1}, Caso{4, 4}, Caso{-1, 0}}) {
        SCOPED_TRACE(c.ticks);
        Lanza("! VIGILA_ZONAPOSACT " + std::to_string(c.ticks) + " ! ESPERAR_TIEMPO -1");
        persona.Update();
        ASSERT_EQ(Codigo(), 56);
        EXPECT_EQ(persona.tareaScript, 11);
        EXPECT_EQ(persona.faseScript, 10);
        EXPECT_EQ(persona.opcionModelo, 1);
        int sigue = 0;
        for (int t = 1; t <= 30 && !sigue; t++) {
            persona.Update();
            if (Codigo() != 56) sigue = t;
        }
        EXPECT_EQ(sigue, c.tickQueSigue);
    }
    Lanza("! VIGILA_ZONAPOSACT 20 ! ESPERAR_TIEMPO -1");
    persona.Update();
    persona.Update();
    persona.esperaDisparo = 3;
    persona.rafagas = 2;
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.tareaScript, 11);
    EXPECT_EQ(otra.duracionGuardia, 19);
    EXPECT_EQ(otra.esperaDisparo, 3);
    EXPECT_EQ(otra.rafagas, 2);
    otra.Libera();
}

// PON_ANIM_COSTUMBRISTA reads its cycle ("*" leaves a part out, an unknown name plays nothing); a
// cycle with nothing to play ends at once instead of restarting every tick. The cycle record is
// saved behind its presence word, and a presence word without the record fails the load.
TEST_F(ScriptChusma, CicloCostumbrista) {
    // One-frame animations here: the intro (an unknown name, nothing played), then A for the
    // cycle's 6 ticks, the last play ending the cycle; with no exit the script goes on.
    Lanza("! PON_ANIM_COSTUMBRISTA 6 MORIBUNDO 2 4 * 0 0 NO_HAY_TAL * ! ESPERAR_TIEMPO -1");
    persona.Update();
    ASSERT_EQ(Codigo(), 74);
    EXPECT_EQ(persona.tareaScript, 12);
    std::vector<int32_t> fases{persona.faseScript};
    while (Codigo() == 74 && fases.size() < 30) {
        persona.Update();
        fases.push_back(Codigo() == 74 ? persona.faseScript : 0);
    }
    EXPECT_EQ(fases, (std::vector<int32_t>{19, 17, 17, 17, 17, 17, 17, 0}));
    ASSERT_NE(persona.cicloAnim, nullptr);
    const ComporAliadoScript::CicloAnim& c = *persona.cicloAnim;
    EXPECT_EQ(c.duracion, 6);
    EXPECT_EQ(c.animA, FindIdAnimacion("MORIBUNDO"));
    EXPECT_EQ(c.minA, 2);
    EXPECT_EQ(c.maxA, 4);
    EXPECT_EQ(c.tieneB, 0);
    EXPECT_EQ(c.animB, -1);
    EXPECT_EQ(c.tieneIntro, 1);
    EXPECT_EQ(c.intro, -1);
    EXPECT_EQ(c.tieneSalida, 0);
    // Nothing to play, a cycle for ever ends at once rather than restarting every tick.
    Lanza("! PON_ANIM_COSTUMBRISTA -1 NO_HAY_TAL 1 1 * 0 0 * * ! ESPERAR_TIEMPO -1");
    persona.Update();
    EXPECT_EQ(Codigo(), 35);
    EXPECT_EQ(persona.tareaScript, 2);

    // Standing in the cycle (as with frames to play), the record and counters travel.
    persona.IniciaAutonomo();
    persona.modo = 2;
    persona.tareaScript = 12;
    persona.faseScript = 17;
    persona.contadorCiclo = 9;
    persona.esperaAnim = 4;
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    ASSERT_NE(otra.cicloAnim, nullptr);
    EXPECT_EQ(otra.cicloAnim->duracion, -1);
    EXPECT_EQ(otra.cicloAnim->animA, -1);
    EXPECT_EQ(otra.cicloAnim->minA, 1);
    EXPECT_EQ(otra.cicloAnim->tieneIntro, 0);
    EXPECT_EQ(otra.contadorCiclo, 9);
    EXPECT_EQ(otra.esperaAnim, 4);
    otra.Libera();
    // Without the record's 48 bytes after its presence word the load fails.
    persona.gestorMovimiento = persona.gestorPropio.get();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(persona.Serializa(1, &w), 0);
    persona.gestorMovimiento = &gm;
    auto bytes = BytesEscritos(w);
    persona.cicloAnim.reset();
    persona.gestorMovimiento = persona.gestorPropio.get();
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(persona.Serializa(1, &w2), 0);
    persona.gestorMovimiento = &gm;
    const auto sin = BytesEscritos(w2);
    ASSERT_EQ(bytes.size(), sin.size() + 48);
    size_t en = 0;
    while (bytes[en] == sin[en]) en++;
    // The presence word differs; drop the record behind it.
    auto malo = bytes;
    const size_t registro = (en / 4) * 4 + 4;
    malo.erase(malo.begin() + long(registro), malo.begin() + long(registro + 48));
    ComporAliadoScript rota;
    auto r = Lector(malo);
    EXPECT_EQ(rota.Serializa(0, r.get()), 1);
    EXPECT_FALSE(rota.IsActivo());
}

namespace {

// A hit of that kind from a shooter standing at (x, y).
struct DisparoCubierta {
    explicit DisparoCubierta(int32_t tipo, float x, float y) : tirador("TIRADOR") {
        plantilla.datos.tipo = tipo;
        tirador.pos[0] = x, tirador.pos[1] = y;
        impacto.atacante = &tirador;
        impacto.plantilla = &plantilla;
    }
    PlantillaOrden plantilla;
    Bicho tirador;
    RegistroImpacto impacto;
};

} // namespace

// A defending person's parapet (facing its heading, 85 degrees to each side) absorbs the first
// three front hits of the kinds it covers; the 4th reaches the person and the parapet is gone for
// good. Hits from behind and of other kinds always reach it; a bound counts as front, and a sector
// through heading 0 still covers its far side.
TEST_F(ScriptChusma, ParapetoAbsorbeTresGolpesDeFrente) {
    // One shooter for every hit: the person keeps its last attacker.
    DisparoCubierta d(0, 0, 0);
    RegistraBichos(mundo, {&d.tirador});
    auto golpe = [&](int32_t tipo, float x, float y) {
        persona.estado &= ~ComporAliadoScript::kImpactoPendiente;
        d.plantilla.datos.tipo = tipo;
        d.tirador.pos[0] = x, d.tirador.pos[1] = y;
        persona.Impacto(&d.impacto);
        return !(persona.estado & ComporAliadoScript::kImpactoPendiente);
    };
    b.angulo = 0;
    persona.IniciaDefensa(1);
    EXPECT_EQ(persona.parapeto.flags, 0x21u);
    EXPECT_EQ(persona.parapeto.maxImpactos, 3);
    EXPECT_FLOAT_EQ(persona.parapeto.posObjeto[0], 40.0f);
    EXPECT_FLOAT_EQ(persona.parapeto.posObjeto[1], 20.0f);
    EXPECT_TRUE(b.flagsEstado & 0x80000u);
    struct Caso {
        const char* que;
        int32_t tipo;
        float x, y;
        bool absorbido;
    };
    for (const Caso c : {Caso{"kind 0", 0, 100, 20, false}, Caso{"kind 2", 2, 100, 20, false},
                         Caso{"behind", 1, -100, 20, false}, Caso{"behind the flank", 1, 10 - 1, 20 - 100, false}}) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(golpe(c.tipo, c.x, c.y), c.absorbido);
    }
    EXPECT_EQ(persona.parapeto.impactosSector, 0);
    for (int32_t tipo : {1, 4, 5}) {
        SCOPED_TRACE(tipo);
        EXPECT_TRUE(golpe(tipo, 100, 20 + float(tipo)));
    }
    EXPECT_EQ(persona.parapeto.impactosSector, 3);
    EXPECT_EQ(persona.parapetoAgotado, 0);
    EXPECT_FALSE(golpe(6, 100, 20));
    EXPECT_EQ(persona.parapetoAgotado, 1);
    EXPECT_EQ(persona.parapeto.flags & 0x20u, 0u);
    EXPECT_EQ(persona.parapeto.objeto, nullptr);
    EXPECT_FALSE(golpe(1, 100, 20));
    // Used up, the next defence puts up no parapet.
    persona.IniciaDefensa(1);
    EXPECT_EQ(persona.parapeto.flags, 0u);
    EXPECT_FALSE(golpe(1, 100, 20));

    // The bounds: a cover facing 5 degrees reaches 90 on its right; one facing 10 covers 300.
    persona.parapetoAgotado = 0;
    persona.parapeto.impactosSector = 0;
    b.flagsEstado |= 0x80000;
    persona.parapeto.PonParapeto(3, 5.0f, 85.0f, 85.0f, &b);
    EXPECT_TRUE(golpe(1, 10, 120));
    EXPECT_FALSE(golpe(1, 9.9f, 120));
    persona.parapeto.PonParapeto(3, 10.0f, 85.0f, 85.0f, &b);
    EXPECT_TRUE(golpe(1, 10 + 50, 20 - 86.6f));
    EXPECT_FALSE(golpe(1, 10 - 50, 20 - 86.6f));
    // The cover and the front hits counted are saved; the load puts the parapet back.
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.parapeto.flags, 0x21u);
    EXPECT_EQ(otra.parapeto.impactosSector, 2);
    EXPECT_FLOAT_EQ(otra.parapeto.angulo, 10.0f);
    EXPECT_NE(otra.parapeto.objeto, nullptr);
    otra.Libera();
    // Leaving the defence removes the cover; the count stays.
    persona.IniciaDefensa(1);
    persona.IniciaAutonomo();
    EXPECT_EQ(persona.parapeto.flags, 0u);
    EXPECT_EQ(persona.parapeto.impactosSector, 2);
    EXPECT_FALSE(b.flagsEstado & 0x80000u);
    persona.atacante = nullptr;
    persona.atencion->SetDano(PosMundo{}, nullptr);
    QuitaBicho(mundo, &d.tirador);
}

// A post's cover counts the hits whose shooter stands in the sector of the person's dummy; a person
// without a dummy counts none, and the hit reaches it.
TEST_F(ScriptChusma, PuestoSinDummyNoCubre) {
    Bicho ventana{"VENTANA"};
    persona.parapeto.PonPuesto(3, &b, &ventana);
    EXPECT_EQ(persona.parapeto.flags, 0x11u);
    EXPECT_TRUE(b.flagsEstado & 0x80000u);
    DisparoCubierta d(1, 100, 20);
    persona.Impacto(&d.impacto);
    persona.atacante = nullptr;
    persona.atencion->SetDano(PosMundo{}, nullptr);
    EXPECT_TRUE(persona.estado & ComporAliadoScript::kImpactoPendiente);
    EXPECT_EQ(persona.parapeto.impactosPuesto, 0);
    persona.parapeto.QuitaCubierta(&b);
    EXPECT_FALSE(b.flagsEstado & 0x80000u);
    EXPECT_EQ(persona.parapeto.puesto, nullptr);
}

namespace {

// The person starts tied (a prisoner, kind 4); two more prisoners lie west and east of it.
class PresosChusma : public CombateChusma {
protected:
    void SetUp() override {
        CombateChusma::SetUp();
        persona.QuitaBicho();
        ASSERT_EQ(persona.Init(Nodo("[ .EMPIEZA_ATADO 1 .DISPARADOR [ ] ]")), 0);
        ASSERT_EQ(persona.SetBicho(&b), 0);
        persona.gestorMovimiento = &gm;
        persona.Update();
        ASSERT_EQ(persona.tareaAuto, 10);
        RegistraBichos(mundo, {&cerca, &lejos});
        for (Bicho* x : {&cerca, &lejos}) {
            x->SetBitsTipo(0x80000000u);
            x->bando = BANDO_ALIADO;
        }
        Situa(cerca, 14, 20);
        Situa(lejos, 40, 20);
    }
    // Freed by message 205: free (phase 34) once SER_LIBERADO has played.
    void Libera() {
        persona.Mensaje(205, 0);
        for (int i = 0; i < 50 && persona.faseAuto != 34; i++) persona.Update();
        ASSERT_EQ(persona.faseAuto, 34);
    }

    Bicho cerca{"PRESO2"};
    Bicho lejos{"PRESO3"};
};

} // namespace

// The attention's last choice is the nearest prisoner in sight that nobody is freeing (kind 6);
// anything else found first wins.
TEST_F(PresosChusma, AtencionEligeElPresoMasCercanoLibre) {
    AtencionChusma& a = *persona.atencion;
    struct Caso {
        const char* que;
        std::vector<Bicho*> vistos;
        uint32_t marcaCerca;
        int32_t tipo;
        Bicho* elegido;
    };
    const Caso casos[] = {
        {"nearest", {&lejos, &cerca}, 0, AtencionChusma::AT_PRESO, &cerca},
        {"the nearest is being freed", {&lejos, &cerca}, 0x8000, AtencionChusma::AT_PRESO, &lejos},
        {"an enemy first", {&cerca, &enemigo}, 0, AtencionChusma::AT_ENEMIGO, &enemigo},
        {"no prisoner", {&caido}, 0, AtencionChusma::AT_NINGUNA, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        a.Init();
        a.SetBicho(&b);
        a.noScript = 1;
        cerca.flagsEstado = c.marcaCerca;
        Ve({});
        for (Bicho* x : c.vistos) {
            EntradaPercibida e;
            RefSegura::Set(&e.ref, x);
            vista.percibidos.push_back(e);
        }
        EXPECT_EQ(a.Update(), c.elegido != nullptr);
        if (c.elegido) {
            EXPECT_EQ(a.tipo, c.tipo);
            EXPECT_EQ(a.objetivo.GetBicho(), c.elegido);
        }
    }
    cerca.flagsEstado = 0;
}

// Freed, the person is a free one (kind 5, no longer a prisoner to others), walks to the prisoner
// it sees and marks it, so that nobody else walks to it; an attempt out of reach plays LIBERAR one
// tick and goes back to try again; with nobody left to free it decides anew.
TEST_F(PresosChusma, LiberadoLiberaAlQueVe) {
    EXPECT_TRUE(b.GetBitsTipo() & 0x80000000u);
    Ve({&cerca});
    Libera();
    EXPECT_EQ(persona.tipoPersona, 5);
    EXPECT_EQ(persona.estado & 0x9u, 0u);
    EXPECT_TRUE(persona.estado & 0x1000000u);
    EXPECT_FALSE(b.GetBitsTipo() & 0x80000000u);

    gm.estadoForzado = GM::EN_CURSO;
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 35);
    EXPECT_EQ(persona.presoLiberando.GetBicho(), &cerca);
    EXPECT_TRUE(cerca.flagsEstado & 0x8000u);
    // Another freed person's attention leaves the marked prisoner alone.
    AtencionChusma otra;
    otra.Init();
    otra.SetBicho(&b);
    otra.noScript = 1;
    EXPECT_FALSE(otra.Update());
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 35);

    // The walk ends out of reach: LIBERAR for one tick, then free again, the mark given back.
    gm.estadoForzado = GM::HECHO;
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 36);
    EXPECT_EQ(persona.liberandoPreso, 1);
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 34);
    EXPECT_FALSE(cerca.flagsEstado & 0x8000u);
    EXPECT_TRUE(persona.presoLiberando.IsVacio());
    // It tries again.
    gm.estadoForzado = GM::EN_CURSO;
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 35);
    ComporAliadoScript guardada;
    IdaYVuelta(guardada);
    EXPECT_EQ(guardada.presoLiberando.GetBicho(), &cerca);
    EXPECT_EQ(guardada.liberandoPreso, 1);
    guardada.Libera();

    // Out of reach again and nobody left in sight: the mark is given back and the person decides
    // anew.
    Ve({});
    gm.estadoForzado = GM::HECHO;
    for (int32_t fase : {36, 34}) {
        persona.Update();
        EXPECT_EQ(persona.faseAuto, fase);
    }
    // Once its watcher is not busy.
    for (int i = 0; i < 100 && persona.tareaAuto == 10; i++) persona.Update();
    EXPECT_EQ(persona.tareaAuto, 1);
    EXPECT_FALSE(cerca.flagsEstado & 0x8000u);
}

// A person attacking saved and loaded saves the same bytes, with its attention and target.
TEST_F(CombateChusma, GrabacionConAtencionYObjetivo) {
    Ve({&enemigo});
    persona.Update();
    ASSERT_EQ(persona.tareaAuto, 4);
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    ASSERT_NE(otra.atencion, nullptr);
    EXPECT_EQ(otra.atencion->tipo, AtencionChusma::AT_ENEMIGO);
    EXPECT_EQ(otra.atencion->atacado, &enemigo);
    EXPECT_EQ(otra.objetivoAtaque.GetBicho(), &enemigo);
    EXPECT_EQ(otra.tareaAuto, 4);
    otra.Libera();
}

// A stun lasts its fall, the extra time and the waking, then the person goes back to its own life
// with its vision, motor and selection back; a second stun before it lies falls again with the new
// time, one after is ignored.
TEST_F(ScriptChusma, AtontadoYSegundoAtontamiento) {
    // The stun without extra time lasts its fall, its lying and its waking.
    int base = 0;
    for (const int32_t extra : {0, 3, 11}) {
        SCOPED_TRACE(extra);
        persona.tiempoAtontado = extra;
        b.tipoIncapacidad = 0;
        persona.Mensaje(146, 0);
        EXPECT_EQ(persona.modo, 6);
        EXPECT_TRUE(persona.estado & 0x40000u);
        EXPECT_EQ(b.tipoIncapacidad, 4);
        EXPECT_EQ(persona.faseAtontado, 1);
        EXPECT_FALSE(b.flagsSeleccion & 0x40u);
        EXPECT_TRUE(b.GetBitsTipo() & AtencionChusma::kBitAtontado);
        int ticks = 0;
        while (persona.modo == 6 && ticks < 50) {
            persona.Update();
            ticks++;
            // Seen as stunned until it starts waking.
            if (persona.modo == 6) {
                EXPECT_EQ(bool(b.GetBitsTipo() & AtencionChusma::kBitAtontado), persona.faseAtontado < 6) << ticks;
            }
        }
        EXPECT_FALSE(b.GetBitsTipo() & AtencionChusma::kBitAtontado);
        if (extra == 0) {
            base = ticks;
            EXPECT_GE(base, 4);
        }
        EXPECT_EQ(ticks, base + extra);
        EXPECT_EQ(persona.modo, 3);
        EXPECT_FALSE(persona.estado & 0x40000u);
        EXPECT_TRUE(b.flagsSeleccion & 0x40u);
        EXPECT_EQ(persona.causaAtontado, 0);
    }

    persona.tiempoAtontado = 3;
    persona.tiempoEmpujado = 9;
    persona.Mensaje(146, 0);
    persona.Update();
    EXPECT_EQ(persona.faseAtontado, 4);
    // Pushed while falling: falls again (crouched now), with the push's time.
    logico.actual = EL_AGACHADO;
    persona.Mensaje(153, 0);
    EXPECT_EQ(persona.faseAtontado, 3);
    EXPECT_EQ(persona.extraAtontado, 9);
    EXPECT_EQ(persona.causaAtontado, 2);
    for (int i = 0; i < 20 && persona.faseAtontado != 5; i++) persona.Update();
    EXPECT_EQ(persona.faseAtontado, 5);
    persona.Mensaje(146, 0);
    EXPECT_EQ(persona.faseAtontado, 5);
    EXPECT_EQ(persona.extraAtontado, 9);
    // Orders are refused while stunned.
    Orden o;
    o.tipo = 139;
    persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(persona.modo, 6);
    logico.actual = 0;
    // Taken out of the stun before waking, it is no longer seen as stunned.
    EXPECT_TRUE(b.GetBitsTipo() & AtencionChusma::kBitAtontado);
    persona.IniciaAutonomo();
    EXPECT_FALSE(b.GetBitsTipo() & AtencionChusma::kBitAtontado);
}

// A hit is handed to death and the attention and judged on the next tick; a child, or an entity
// out of action, takes no hits.
TEST_F(ScriptChusma, ImpactoPendienteYExcepciones) {
    Bicho tirador("SOLDADO9");
    // The sender's other words follow the message on its stack: only the message is read, and the
    // hit's delay is the receiver's own (none).
    struct {
        MensajeImpacto m;
        int32_t despues = 77;
    } envio;
    MensajeImpacto& r = envio.m;
    r.tirador = &tirador;
    r.pos[0] = 7;
    b.vida = b.vidaMaxima = 100;
    struct Caso {
        const char* que;
        uint32_t estado, flagsBicho;
        bool tomado;
    };
    const Caso casos[] = {{"taken", 0, 0, true}, {"child", 0x400000, 0, false}, {"out of action", 0, 0x20, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        persona.estado = (persona.estado & ~(ComporAliadoScript::kImpactoPendiente | 0x400000u)) | c.estado;
        persona.atencion->danoPendiente = 0;
        b.flagsEstado = c.flagsBicho;
        persona.Mensaje(5, reinterpret_cast<intptr_t>(&r));
        EXPECT_EQ((persona.estado & ComporAliadoScript::kImpactoPendiente) != 0, c.tomado);
        EXPECT_EQ(persona.atencion->danoPendiente, c.tomado ? 1 : 0);
        if (c.tomado) {
            EXPECT_EQ(persona.atacante, &tirador);
            EXPECT_EQ(persona.posDano.x, 7.0f);
            ASSERT_NE(persona.muerte, nullptr);
            EXPECT_EQ(persona.muerte->retardoImpacto, 0);
        }
    }
    b.flagsEstado = 0;
    persona.estado &= ~(ComporAliadoScript::kImpactoPendiente | 0x400000u);
}

// A civilian warned by a vehicle runs at once in the script mode, then counts five warnings before
// running again; outside the script and flight modes, or for another kind of person, nothing.
TEST_F(ScriptChusma, AmenazaDeVehiculo) {
    RegistroEscape punto;
    punto.pos[0] = 50;
    punto.poligono = &pol;
    const auto avisa = [&] { persona.Mensaje(160, reinterpret_cast<intptr_t>(&punto)); };
    avisa();
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.contadorAmenaza, 5);
    Lanza("! ESPERAR_INFINITO");
    persona.Update();
    persona.tipoPersona = 2;
    avisa();
    EXPECT_EQ(persona.modo, 2);
    persona.tipoPersona = 7;
    avisa();
    EXPECT_EQ(persona.modo, 8);
    EXPECT_TRUE(persona.estado & 0x200000u);
    EXPECT_EQ(persona.contadorAmenaza, 0);
    EXPECT_EQ(persona.continuarScript, 1);
    for (int i = 1; i <= 5; i++) {
        avisa();
        EXPECT_EQ(persona.contadorAmenaza, i);
    }
    avisa();
    EXPECT_EQ(persona.contadorAmenaza, 0);
    EXPECT_EQ(persona.modo, 8);
}

// A stunned person's saved block gives back its stun and its ignored entity.
TEST_F(ScriptChusma, GrabacionAtontado) {
    Bicho otro("SOLDADO8");
    RegistraBichos(mundo, {&otro});
    persona.tiempoAtontado = 12;
    persona.Mensaje(98, reinterpret_cast<intptr_t>(&otro));
    persona.Mensaje(146, 0);
    persona.Update();
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.modo, 6);
    EXPECT_EQ(otra.faseAtontado, persona.faseAtontado);
    EXPECT_EQ(otra.extraAtontado, 12);
    EXPECT_EQ(otra.causaAtontado, 1);
    EXPECT_EQ(otra.ignorado, &otro);
    otra.Libera();
}

// A person that starts tied lies tied and ignores a liberation outside its tied task; freed by
// message 205 it plays its release and goes back to its own life.
TEST_F(ScriptChusma, PresoAtadoHastaQueLoLiberan) {
    persona.QuitaBicho();
    ASSERT_EQ(persona.Init(Nodo("[ .EMPIEZA_ATADO 1 .DISPARADOR [ ] ]")), 0);
    EXPECT_EQ(persona.tipoPersona, 4);
    ASSERT_EQ(persona.SetBicho(&b), 0);
    persona.gestorMovimiento = &gm;
    persona.Update();
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.tareaAuto, 10);
    EXPECT_EQ(persona.faseAuto, 32);
    for (int i = 0; i < 5; i++) persona.Update();
    EXPECT_EQ(persona.faseAuto, 32);
    persona.Mensaje(205, 0);
    persona.Update();
    EXPECT_EQ(persona.faseAuto, 33);
    int ticks = 0;
    while (persona.tareaAuto == 10 && ticks < 100) {
        persona.Update();
        ticks++;
    }
    EXPECT_LT(ticks, 100);
    EXPECT_EQ(persona.estado & 0x9u, 0u);
    EXPECT_EQ(persona.tareaAuto, 1);
    // Outside the tied task a liberation asks nothing.
    persona.Mensaje(205, 0);
    EXPECT_FALSE(persona.estado & 0x400u);
}

// Message 96 watches an entity (autonomous task 7, the entity marked watching) until another task
// takes over.
TEST_F(ScriptChusma, VigilaUnBicho) {
    Bicho vigilado("SOLDADO7");
    vigilado.pos[0] = 40;
    persona.Mensaje(96, reinterpret_cast<intptr_t>(&vigilado));
    EXPECT_EQ(persona.tareaAuto, 7);
    EXPECT_EQ(persona.faseAuto, 23);
    EXPECT_EQ(persona.bichoVigilado, &vigilado);
    EXPECT_TRUE(b.flagsEstado & 0x10u);
    persona.IniciaAutonomo();
    EXPECT_FALSE(b.flagsEstado & 0x10u);
    persona.bichoVigilado = nullptr;
}

namespace {

// A movement manager that answers each walking request from a list (accepted when the list runs
// out) and keeps each request's destination and options (and the named position, for a walk to one).
struct GestorHuidaChusmaDoble : GestorChusmaDoble {
    int GoToPos(const PosMundo& p, float, uint8_t corre, int32_t, uint8_t, int32_t tipo, int32_t flags) override {
        pedidos.push_back({&p, p.x, corre, tipo, flags, nullptr});
        const size_t i = pedidos.size() - 1;
        return i < rechazos.size() ? rechazos[i] : 0;
    }
    int GoToObjeto(Transfer* t, float, uint8_t corre, int32_t, int32_t tipo, int32_t flags) override {
        pedidos.push_back({t ? &t->GetPosicion() : nullptr, 0.0f, corre, tipo, flags, t});
        const size_t i = pedidos.size() - 1;
        return i < rechazos.size() ? rechazos[i] : 0;
    }
    struct Pedido {
        const PosMundo* destino;
        float x;
        uint8_t corriendo;
        int32_t tipo, flags;
        Transfer* objeto;
    };
    std::vector<Pedido> pedidos;
    std::vector<int> rechazos;
};

class HuidaChusma : public CombateChusma {
protected:
    void SetUp() override {
        CombateChusma::SetUp();
        persona.civil = 1;
        persona.tipoPersona = 7;
        persona.atencion->esCivil = 1;
        huida.SetBicho(&b);
        persona.gestorMovimiento = &huida;
        ASSERT_EQ(banco.Load(Nodo("( [ .NOMBRE AGUA ] [ .NOMBRE ORILLA ] )")), 0);
        mundo.gestoresMapa->puntosHuida = std::make_unique<GestorPuntosHuida>();
        ASSERT_EQ(mundo.gestoresMapa->puntosHuida->Load(Nodo("[ .POSICIONES ( AGUA ORILLA ) ]")), 0);
        mundo.gestoresMapa->puntosHuida->Resuelve(&banco);
        ASSERT_EQ(mundo.gestoresMapa->puntosHuida->GetPuntos().size(), 2u);
        mundo.AddBichoAListas(&b, 0x41);
        ASSERT_EQ(b.listasMundo, 0x41);
    }
    void TearDown() override {
        persona.gestorMovimiento = &gm;
        CombateChusma::TearDown();
    }
    const PosMundo* Punto(size_t i) const { return &mundo.gestoresMapa->puntosHuida->GetPuntos()[i]->GetPosicion(); }

    BancoPosiciones banco;
    GestorHuidaChusmaDoble huida;
};

} // namespace

// A civilian that sees a body runs to the first escape point that takes it, running, with the
// escape options; it stays visible and in the world's lists until the run is over, then leaves the
// map (out of the lists, invisible) and takes no further part.
TEST_F(HuidaChusma, HuyeAlPrimerPuntoQueLoAdmiteYSale) {
    struct Caso {
        const char* que;
        std::vector<int> rechazos;
        int32_t final;
        size_t pedidos;
        int punto; // -1: its own place
    };
    const Caso casos[] = {
        {"first point", {}, GM::HECHO, 1, 0},
        {"first refused, second taken", {1}, GM::HECHO, 2, 1},
        {"run fails on the way", {}, GM::FALLIDO, 1, 0},
        {"none takes it: its own place", {1, 1}, GM::HECHO, 3, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        b.SetVisible(true);
        mundo.AddBichoAListas(&b, 0x41);
        b.tipoIncapacidad = 4;
        huida.pedidos.clear();
        huida.rechazos = c.rechazos;
        huida.estadoForzado = GM::PARADO;
        persona.IniciaAutonomo();
        Ve({&enemigo, &caido});
        persona.Update();
        ASSERT_EQ(persona.tareaAuto, 11);
        ASSERT_EQ(huida.pedidos.size(), c.pedidos);
        const auto& ultimo = huida.pedidos.back();
        EXPECT_EQ(ultimo.corriendo, 1);
        if (c.punto >= 0) {
            EXPECT_EQ(ultimo.destino, Punto(size_t(c.punto)));
            EXPECT_EQ(ultimo.flags, 203);
        } else {
            EXPECT_EQ(ultimo.x, b.pos[0]);
            EXPECT_EQ(ultimo.tipo, 7);
            EXPECT_EQ(ultimo.flags, 75);
        }
        // Still running: in sight and in the lists.
        huida.estadoForzado = GM::EN_CURSO;
        persona.Update();
        EXPECT_TRUE(b.visibleDeseado);
        EXPECT_EQ(b.listasMundo, 0x41);
        EXPECT_EQ(b.tipoIncapacidad, 4);
        huida.estadoForzado = c.final;
        persona.Update();
        EXPECT_FALSE(b.visibleDeseado);
        EXPECT_EQ(b.listasMundo, 0);
        EXPECT_EQ(b.tipoIncapacidad, 0);
        EXPECT_EQ(persona.tareaAuto, 11);
        // Gone, it no longer decides, even with another body in sight.
        for (int i = 0; i < 3; i++) persona.Update();
        EXPECT_EQ(persona.modo, 3);
        EXPECT_EQ(persona.tareaAuto, 11);
        EXPECT_EQ(huida.pedidos.size(), c.pedidos);
    }
}

// A civilian in its script escapes from a body in sight; one that sees only enemies goes on.
TEST_F(HuidaChusma, EnElScriptHuyeDeUnCuerpo) {
    Lanza("! ESPERAR_INFINITO");
    persona.Update();
    ASSERT_EQ(persona.modo, 2);
    Ve({&enemigo, &otro});
    for (int i = 0; i < 3; i++) persona.Update();
    EXPECT_EQ(persona.modo, 2);
    Ve({&caido});
    persona.Update();
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.tareaAuto, 11);
    ASSERT_EQ(huida.pedidos.size(), 1u);
    EXPECT_EQ(huida.pedidos[0].destino, Punto(0));
}

// HUIDA_LOCAL: the escape runs to POS_HUIDA first, then to the map's named positions in order,
// through the walk to a position; at its refuge the person stays in the map and decides again.
// Without a refuge it leaves, as above. The keys travel in the saved block.
TEST_F(HuidaChusma, HuidaLocalAUnaPosicionConNombre) {
    mundo.gestoresMapa->bancoPosiciones = std::make_unique<BancoPosiciones>();
    BancoPosiciones& nombradas = *mundo.gestoresMapa->bancoPosiciones;
    ASSERT_EQ(nombradas.Load(Nodo("( [ .NOMBRE AGUA ] [ .NOMBRE ORILLA ] [ .NOMBRE REFUGIO ] )")), 0);
    struct Caso {
        const char* que;
        const char* posHuida;
        std::vector<int> rechazos;
        std::vector<const char*> destinos; // nullptr: its own place
    };
    const Caso casos[] = {
        {"its own refuge", "refugio", {}, {"REFUGIO"}},
        {"refuge refused: the map's first", "REFUGIO", {1}, {"REFUGIO", "AGUA"}},
        {"no refuge named: the map's first", "", {}, {"AGUA"}},
        {"unknown refuge: the map's second", "NINGUNO", {1}, {"AGUA", "ORILLA"}},
        {"none takes it: its own place", "REFUGIO", {1, 1, 1, 1}, {"REFUGIO", "AGUA", "ORILLA", "REFUGIO", nullptr}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ComporAliadoScript leida;
        const std::string texto = std::string("[ .CIVIL 1 .HUIDA_LOCAL 1 .POS_HUIDA \"") + c.posHuida + "\" ]";
        ASSERT_EQ(leida.Init(Nodo(texto.c_str())), 0);
        EXPECT_EQ(leida.huidaLocal, 1);
        EXPECT_STREQ(leida.posHuida, c.posHuida);
        persona.huidaLocal = leida.huidaLocal;
        std::copy(std::begin(leida.posHuida), std::end(leida.posHuida), std::begin(persona.posHuida));
        b.SetVisible(true);
        mundo.AddBichoAListas(&b, 0x41);
        huida.pedidos.clear();
        huida.rechazos = c.rechazos;
        huida.estadoForzado = GM::PARADO;
        persona.IniciaAutonomo();
        Ve({&enemigo, &caido});
        persona.Update();
        ASSERT_EQ(persona.tareaAuto, 11);
        ASSERT_EQ(huida.pedidos.size(), c.destinos.size());
        for (size_t i = 0; i < c.destinos.size(); i++) {
            const auto& p = huida.pedidos[i];
            EXPECT_EQ(p.corriendo, 1);
            EXPECT_EQ(p.flags, 75);
            if (c.destinos[i])
                EXPECT_EQ(p.objeto, nombradas.FindTransfer(c.destinos[i])) << i;
            else
                EXPECT_EQ(p.x, b.pos[0]);
        }
        huida.estadoForzado = GM::EN_CURSO;
        persona.Update();
        EXPECT_EQ(persona.tareaAuto, 11);
        // There it stays in sight and in the lists, and decides again.
        Ve({});
        huida.estadoForzado = GM::HECHO;
        persona.Update();
        EXPECT_TRUE(b.visibleDeseado);
        EXPECT_EQ(b.listasMundo, 0x41);
        EXPECT_EQ(persona.modo, 3);
        EXPECT_EQ(persona.tareaAuto, 1);
    }
    // The switch and the refuge's name go through the saved block.
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.huidaLocal, 1);
    EXPECT_STREQ(otra.posHuida, "REFUGIO");
    otra.Libera();
}

// By its kind a person gives its entity its own kind bits and its vision the kinds it looks for:
// a German soldier is a soldier looking for the player's characters and allied persons; an armed
// allied soldier an allied person looking for soldiers; a tied person a prisoner; a civilian
// looks for bodies and fallen people. The bits go through the saved block.
TEST_F(ScriptChusma, TiposPropiosYLosQueBuscaSuVista) {
    struct Caso {
        const char* descripcion;
        uint64_t propios, busca;
    };
    const Caso casos[] = {
        {"[ .SOLDADO_ALEMAN 1 ]", 0x1, 0x4002},
        {"[ .SOLDADO_ALIADO 1 ]", 0x4000, 0x80000009u},
        {"[ .EMPIEZA_ATADO 1 ]", 0x80000000u, 0},
        {"[ .CIVIL 1 ]", 0, 0x8380004},
        {"[ .CIVIL_CON_INVENTARIO 1 ]", uint64_t(0x400) << 32, 0},
        {"[ .SOY_NINO 1 ]", 0, 0},
    };
    Vista propia;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        Bicho otro{"PERSONA2"};
        otro.poligono = &pol;
        otro.vista = &propia;
        otro.SetBitsTipo(~uint64_t(0));
        propia.mascara = ~uint64_t(0);
        ComporAliadoScript p;
        ASSERT_EQ(p.Init(Nodo(c.descripcion)), 0);
        p.SetBicho(&otro);
        EXPECT_EQ(p.bitsPropios, c.propios);
        EXPECT_EQ(otro.GetBitsTipo(), c.propios);
        EXPECT_EQ(propia.mascara, c.busca);
        p.QuitaBicho();
        otro.vista = nullptr;
    }
    persona.bitsPropios = uint64_t(0x400) << 32 | 0x4000;
    ComporAliadoScript leida;
    IdaYVuelta(leida);
    EXPECT_EQ(leida.bitsPropios, persona.bitsPropios);
    leida.Libera();
}

namespace {

// A motor that keeps the walk variation it is given.
struct MotorVariacionChusma : Motor {
    void SetVariacionAndar(int32_t v) override { variacion = v; }
    int32_t variacion = -1;
};

// A prisoner that may disguise itself, a costume (look 7) in its contents, the map's disguise
// points over one floor, and a movement manager that answers the walks as told.
class DisfrazChusma : public CuracionChusma {
protected:
    void SetUp() override {
        CuracionChusma::SetUp();
        tabla = CargaFuenteSector("V 0 0\nV 200 0\nV 0 100\nV 200 100\nPOLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"UNO"};
        mundo.gestoresMapa->puntosDisimulo = std::make_unique<PuntosHuidaDisimulo>();
        CargaPuntos();
        ASSERT_EQ(mision.AddReceptorEvento(kDisfraz, &oyente), 0);
        RegistraBichos(mundo, {&traje});
        traje.tipo = ComporAliadoScript::kTipoTraje;
        datos.Aspecto() = 7;
        traje.datosTipo = &datos;
        contenido.Init(&b);
        b.contenido = &contenido;
        b.motor = &motor;
        huida.SetBicho(&b);
        persona.gestorMovimiento = &huida;
        persona.estado |= ComporAliadoScript::kPuedeDisfrazarse;
        std::strcpy(persona.animInicial, "presoame.ani");
    }
    void TearDown() override {
        persona.gestorMovimiento = &gm;
        traje.datosTipo = nullptr;
        b.contenido = nullptr;
        b.motor = nullptr;
        mundo.tablaSectores = nullptr;
        CuracionChusma::TearDown();
    }
    // At 50 and 150 over the floor, at 5000 over nothing; the first use turns the list to 150, 50.
    void CargaPuntos() {
        mundo.gestoresMapa->puntosDisimulo->Reset();
        ASSERT_EQ(
            mundo.gestoresMapa->puntosDisimulo->Load(Nodo(
                "( [ .XYZ ( 50 50 0 ) .ESC UNO ] [ .XYZ ( 5000 50 0 ) .ESC UNO ] [ .XYZ ( 150 50 0 ) .ESC UNO ] )")),
            0);
    }
    // The costume handed over: noted at once, taken up on the next tick.
    void DaTraje() {
        ASSERT_EQ(b.AddContenido(&traje), 0);
        persona.Mensaje(150, reinterpret_cast<intptr_t>(&traje));
        ASSERT_TRUE(persona.estado & ComporAliadoScript::kTrajeRecibido);
    }

    static constexpr int32_t kDisfraz = IdCuatroLetras("ELRD");
    std::unique_ptr<TablaSectores> tabla;
    Bicho traje{"TRAJE1"};
    DatosTraje datos;
    ContenidoBicho contenido;
    MotorVariacionChusma motor;
    GestorHuidaChusmaDoble huida;
};

} // namespace

// A costume received waits while the entity is busy, then 20 ticks more; then it goes on (its look
// forced, the costume let go and destroyed, "ELRD" heard) and the person, no longer selectable nor
// seen as its kind, marches to the first disguise point that takes it and leaves the map there.
TEST_F(DisfrazChusma, PoneElTrajeYSaleAndandoPorUnPuntoDeDisimulo) {
    mundo.AddBichoAListas(&b, 0x41);
    b.flagsSeleccion = 0x50;
    DaTraje();
    b.flagsEstado |= 0x4;
    persona.Update();
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.tareaAuto, 14);
    EXPECT_EQ(b.listasMundo, 0x45);
    EXPECT_EQ(servicios.eventos, std::vector<int32_t>{8}) << "an American prisoner's event";
    EXPECT_FALSE(persona.estado & ComporAliadoScript::kTrajeRecibido);
    for (int i = 0; i < 30; i++) persona.Update();
    EXPECT_EQ(persona.tareaAuto, 14) << "busy";
    b.flagsEstado &= ~0x4u;
    for (int i = 0; i < 19; i++) persona.Update();
    EXPECT_EQ(persona.tareaAuto, 14);
    EXPECT_TRUE(b.HasContenidoTipo(ComporAliadoScript::kTipoTraje));
    persona.Update();
    EXPECT_EQ(persona.tareaAuto, 13);
    EXPECT_FALSE(b.HasContenidoTipo(ComporAliadoScript::kTipoTraje));
    EXPECT_TRUE(mundo.bichosABorrar.Contiene(&traje));
    EXPECT_EQ(oyente.eventos, std::vector<int32_t>{kDisfraz});
    EXPECT_EQ(b.listasMundo, 0x41);
    EXPECT_EQ(b.flagsSeleccion, 0u);
    EXPECT_EQ(b.GetBitsTipo(), 0u);
    EXPECT_EQ(persona.bitsPropios, 0u);
    EXPECT_EQ(motor.variacion, 5) << "marching";
    ASSERT_EQ(huida.pedidos.size(), 1u);
    EXPECT_EQ(huida.pedidos[0].x, 150.0f);
    EXPECT_EQ(huida.pedidos[0].corriendo, 0);
    EXPECT_EQ(huida.pedidos[0].flags, 203);
    huida.estadoForzado = GM::EN_CURSO;
    persona.Update();
    EXPECT_TRUE(b.visibleDeseado);
    huida.estadoForzado = GM::HECHO;
    persona.Update();
    EXPECT_FALSE(b.visibleDeseado);
    EXPECT_EQ(b.listasMundo, 0);
    EXPECT_EQ(persona.tareaAuto, 13);
    mundo.bichosABorrar.Vacia();
}

// The walk out tries the disguise points in order (the list turned by one place first, points over
// no floor skipped) and goes to the person's own place when none takes it.
TEST_F(DisfrazChusma, SalidaPruebaLosPuntosEnOrden) {
    struct Caso {
        const char* que;
        std::vector<int> rechazos;
        std::vector<float> destinos; // -1: its own place
    };
    const Caso casos[] = {
        {"the first after the turn", {}, {150}},
        {"first refused", {1}, {150, 50}},
        {"none takes it", {1, 1}, {150, 50, -1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        CargaPuntos();
        huida.pedidos.clear();
        huida.rechazos = c.rechazos;
        persona.IniciaSalida();
        ASSERT_EQ(huida.pedidos.size(), c.destinos.size());
        for (size_t i = 0; i < c.destinos.size(); i++) {
            const auto& p = huida.pedidos[i];
            EXPECT_EQ(p.corriendo, 0);
            EXPECT_EQ(p.tipo, 7);
            if (c.destinos[i] < 0) {
                EXPECT_EQ(p.x, b.pos[0]);
                EXPECT_EQ(p.flags, 75);
            } else {
                EXPECT_EQ(p.x, c.destinos[i]) << i;
                EXPECT_EQ(p.flags, 203);
            }
        }
    }
}

// A costume is put on only by a person that may disguise itself, not while its kind mask holds
// 0x2000000 (it waits), and, gone again before the tick, sends the person back to what it did; a
// tied prisoner stays lying tied. The wait before the costume goes on is saved.
TEST_F(DisfrazChusma, TrajeQueNoSePone) {
    persona.estado &= ~ComporAliadoScript::kPuedeDisfrazarse;
    ASSERT_EQ(b.AddContenido(&traje), 0);
    persona.Mensaje(150, reinterpret_cast<intptr_t>(&traje));
    EXPECT_FALSE(persona.estado & ComporAliadoScript::kTrajeRecibido);
    b.RemoveContenido(&traje);

    persona.estado |= ComporAliadoScript::kPuedeDisfrazarse;
    DaTraje();
    b.SetBitsTipo(0x2000000);
    persona.Update();
    EXPECT_TRUE(persona.estado & ComporAliadoScript::kTrajeRecibido);
    EXPECT_EQ(persona.tareaAuto, 1);
    b.SetBitsTipo(0);
    b.RemoveContenido(&traje);
    persona.IniciaTareaAutonoma(7);
    persona.Update();
    EXPECT_FALSE(persona.estado & ComporAliadoScript::kTrajeRecibido);
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.tareaAuto, 1) << "back to its own life";

    persona.estado |= 0x9;
    persona.IniciaAtado();
    DaTraje();
    b.RemoveContenido(&traje);
    persona.Update();
    EXPECT_EQ(persona.tareaAuto, 10);
    EXPECT_EQ(persona.faseAuto, 32);
    EXPECT_TRUE(servicios.eventos.empty());

    persona.IniciaDisfraz();
    persona.esperaMontar = 12;
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.esperaMontar, 12);
    EXPECT_STREQ(otra.animInicial, "presoame.ani");
    otra.Libera();
}

// The interface words by the person's kind: its own kind bits, the kinds its vision looks for and
// its selection word; after its first order every kind but the German soldier gets 0x80.
TEST_F(ScriptChusma, TipoInterfazPorClase) {
    struct Caso {
        const char* que;
        int32_t tipo;
        uint32_t estado, seleccionAntes;
        uint64_t propios;
        uint32_t interfaz, seleccion;
        uint32_t estadoDespues;
    };
    constexpr uint32_t kOrdenada = 0, kSinOrden = 0x4000, kNoManejable = 0x10;
    const Caso casos[] = {
        {"German soldier", 1, kOrdenada, 0, 0x1, 0x4002, 0x50, kOrdenada},
        {"German soldier not manageable", 1, kNoManejable, 0, 0x1, 0x4002, 0x10, kNoManejable},
        {"allied soldier, armed", 2, 0x2, 0x300, 0x4000, 0x80000009u, 0x3D0, 0x2},
        {"allied soldier unseen until ordered", 2, 0x8000 | kSinOrden, 0, 0, 0x80000000u, 0x50, 0x8000 | kSinOrden},
        {"tied", 4, 0x8, 0, 0x80000000u, 0, 0x180, 0x48},
        {"tied, not manageable", 4, 0x8 | kNoManejable, 0x7, 0x80000000u, 0, 0x7, 0x58},
        {"prisoner no longer tied", 4, kSinOrden, 0, 0x80000000u, 0, 0x40, kSinOrden | 0x40},
        {"freed, armed", 5, 0x40 | 0x2, 0, 0x4000, 0x80000009u, 0xD0, 0x2},
        {"wounded", 6, kSinOrden, 0, 0x4000, 0x80000000u, 0x50, kSinOrden},
        {"civilian", 7, kOrdenada, 0x3, 0, 0x8380004, 0x83, kOrdenada},
        {"manageable civilian", 9, kSinOrden, 0x3, 0, 0x1234, 0x40, kSinOrden},
        {"civilian with inventory", 10, kSinOrden, 0x3, uint64_t(0x400) << 32, 0, 0x3, kSinOrden},
        {"no kind", 3, kOrdenada, 0x3, 0, 0, 0x80, kOrdenada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        persona.estado = c.estado;
        persona.flagsSeleccion = c.seleccionAntes;
        persona.flagsInterfaz = 0x1234;
        b.flagsHerido = 0;
        persona.AplicaTipoInterfaz(c.tipo);
        EXPECT_EQ(persona.bitsPropios, c.propios);
        EXPECT_EQ(persona.flagsInterfaz, c.interfaz);
        EXPECT_EQ(persona.flagsInterfaz2, 0u);
        EXPECT_EQ(persona.flagsSeleccion, c.seleccion);
        EXPECT_EQ(persona.estado, c.estadoDespues);
        EXPECT_EQ(b.flagsHerido, c.tipo == 6 ? Bicho::kHerido : 0);
    }
    // Into the entity: the kind mask, the selection word (none while unselectable, an enemy's side
    // bit added, the stabbable and interactable bits kept), the vision's mask.
    Vista propia;
    b.vista = &propia;
    struct CasoEntidad {
        uint32_t estado;
        int32_t bando;
        uint32_t seleccion;
    };
    for (const CasoEntidad c : {CasoEntidad{0, BANDO_ALIADO, 0x850}, CasoEntidad{0, BANDO_ALEMAN, 0x852},
                                CasoEntidad{ComporAliadoScript::kNoSeleccionable, BANDO_ALIADO, 0x800}}) {
        persona.estado = c.estado;
        b.bando = c.bando;
        b.flagsSeleccion = 0x8C0;
        persona.bitsPropios = 0x4000;
        persona.flagsSeleccion = 0x50;
        persona.flagsInterfaz = 9;
        persona.flagsInterfaz2 = 1;
        persona.ActualizaInterfaz();
        EXPECT_EQ(b.GetBitsTipo(), 0x4000u);
        EXPECT_EQ(b.flagsSeleccion, c.seleccion);
        EXPECT_EQ(propia.mascara, uint64_t(1) << 32 | 9);
    }
    b.vista = nullptr;
    b.bando = BANDO_ALIADO;
    // The words travel in the saved block.
    persona.flagsInterfaz = 0x8380004;
    persona.flagsInterfaz2 = 3;
    persona.llevaBazooka = 1;
    ComporAliadoScript otra;
    IdaYVuelta(otra);
    EXPECT_EQ(otra.flagsInterfaz, 0x8380004u);
    EXPECT_EQ(otra.flagsInterfaz2, 3u);
    EXPECT_EQ(otra.llevaBazooka, 1);
    otra.Libera();
}

// An allied soldier described as unseen shows no allied kind bit until its first order has been
// handled and the interface recomputed on the next tick.
TEST_F(ScriptChusma, AliadoInvisibleHastaSuPrimeraOrden) {
    Bicho otro{"ALIADO1"};
    otro.poligono = &pol;
    ComporAliadoScript p;
    ASSERT_EQ(p.Init(Nodo("[ .SOLDADO_ALIADO 1 .EMPIEZA_INVISIBLE 1 .DISPARADOR [ ] ]")), 0);
    ASSERT_EQ(p.SetBicho(&otro), 0);
    EXPECT_EQ(otro.GetBitsTipo(), 0u);
    p.ProcesaCambios();
    EXPECT_EQ(otro.GetBitsTipo(), 0u) << "no order yet";
    Orden o;
    o.tipo = 151;
    p.RecibeOrden(o);
    p.ProcesaCambios();
    EXPECT_EQ(otro.GetBitsTipo(), 0x4000u);
    EXPECT_FALSE(p.estado & (ComporAliadoScript::kInvisibleHastaOrden | ComporAliadoScript::kSinOrden |
                             ComporAliadoScript::kOrdenAtendida));
    EXPECT_EQ(p.flagsSeleccion & 0x80u, 0x80u);
    p.QuitaBicho();
}

// The action word of the interface record, each tick: running, at a window, waiting for the body,
// always shown, armed and combatant follow the person.
TEST_F(ScriptChusma, PalabraDeAccionesDelRegistro) {
    Bicho ventana{"VENTANA1"};
    struct Caso {
        const char* que;
        int32_t movimiento;
        uint8_t esperaMotor;
        bool enVentana;
        uint32_t estado;
        uint32_t esperado;
    };
    const Caso casos[] = {
        {"idle", GM::PARADO, 0, false, 0, 0x400000},
        {"running", GM::EN_CURSO, 0, false, 0, 0x400080},
        {"changing posture", GM::EN_CURSO, 1, false, 0, 0x402080},
        {"at a window, armed", GM::HECHO, 0, true, ComporAliadoScript::kArmado, 0x500100},
        {"armed combatant", GM::PARADO, 0, false, ComporAliadoScript::kArmado | ComporAliadoScript::kCombatiente,
         0x700000},
        {"idle again", GM::PARADO, 0, false, 0, 0x400000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        gm.estadoForzado = c.movimiento;
        gm.esperandoMotor = c.esperaMotor;
        b.ventana = c.enVentana ? &ventana : nullptr;
        persona.estado = c.estado;
        persona.ActualizaFlagsAcciones();
        EXPECT_EQ(persona.registroInterfaz.p.flagsAcciones, c.esperado);
    }
    gm.estadoForzado = GM::PARADO;
    gm.esperandoMotor = 0;
}

// MINUSVALIDO: no attention, shooter (even with a DISPARADOR node) nor watcher; only a civilian or a
// person with inventory may be attached, and it lives its ticks without them.
TEST_F(ScriptChusma, MinusvalidoSinAtencionDisparadorNiVigilador) {
    struct Caso {
        const char* descripcion;
        int resultado;
    };
    const Caso casos[] = {
        {"[ .MINUSVALIDO 1 .CIVIL 1 .DISPARADOR [ ] ]", 0},
        {"[ .MINUSVALIDO 1 .CIVIL_CON_INVENTARIO 1 ]", 0},
        {"[ .MINUSVALIDO 1 .SOLDADO_ALIADO 1 ]", 1},
        {"[ .MINUSVALIDO 1 .EMPIEZA_ATADO 1 ]", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        Bicho otro{"PERSONA2"};
        otro.poligono = &pol;
        EstadoLogico logicoOtro;
        logicoOtro.Init(nullptr);
        otro.estadoLogico = &logicoOtro;
        ComporAliadoScript p;
        ASSERT_EQ(p.Init(Nodo(c.descripcion)), 0);
        EXPECT_TRUE(p.estado & ComporAliadoScript::kMinusvalido);
        EXPECT_EQ(p.atencion, nullptr);
        EXPECT_EQ(p.disparador, nullptr);
        EXPECT_EQ(p.vigilador, nullptr);
        EXPECT_NE(p.reproductor, nullptr);
        EXPECT_NE(p.gestorMovimiento, nullptr);
        otro.compor = &p;
        EXPECT_EQ(p.SetBicho(&otro), c.resultado);
        if (c.resultado == 0) {
            EXPECT_EQ(p.estado & 0x1002u, 0x1002u) << "combatant and armed";
            for (int i = 0; i < 3; i++) p.Update();
            EXPECT_EQ(p.modo, 3);
            p.Mensaje(146, 0);
            p.Mensaje(96, reinterpret_cast<intptr_t>(&b));
            p.IniciaHuida();
            for (int i = 0; i < 3; i++) p.Update();
        }
        p.QuitaBicho();
        otro.compor = nullptr;
        otro.estadoLogico = nullptr;
    }
}

// The world keeps the attached persons in its allied list by scenario; a person that dies leaves
// it, and one restored dead does not join it again.
TEST_F(ScriptChusma, ListaDeAliadosPorEscenario) {
    EXPECT_TRUE(IsAliadoEscenario(&b));
    persona.estado |= ComporAliadoScript::kImpactoPendiente;
    ASSERT_NE(persona.muerte, nullptr);
    persona.muerte->estado = Muerte::kSinNovedad;
    b.vida = 0;
    persona.Update();
    ASSERT_EQ(persona.modo, 5);
    EXPECT_FALSE(IsAliadoEscenario(&b));
    AddAliadoEscenario(&b);
    persona.PostCargaPartida();
    EXPECT_FALSE(IsAliadoEscenario(&b));
    VaciaAliadosEscenario();
    persona.modo = 3;
    persona.PostCargaPartida();
    persona.PostCargaPartida();
    EXPECT_EQ(GetNumAliadosEscenario(), 1);
    EXPECT_EQ(GetAliadoEscenario(0), &b);
}

// Every walk takes the crowd's walking and running speeds of the global parameters (halved at half
// speed); without them, 3 and 5.5.
TEST(ComporAliadoScript, VelocidadesDeLosParametrosGlobales) {
    {
        ComporAliadoScript p;
        ASSERT_EQ(p.Init(nullptr), 0);
        EXPECT_EQ(p.VelocidadPaso(false, false), 3.0f);
        EXPECT_EQ(p.VelocidadPaso(true, false), 5.5f);
    }
    ParametrosPrueba parametros;
    ASSERT_TRUE(parametros.Escribe("( VELOCIDAD_ANDAR_CHUSMA FLOAT 2.5 ) ( VELOCIDAD_CORRER_CHUSMA FLOAT 7.0 )"));
    ComporAliadoScript p;
    ASSERT_EQ(p.Init(nullptr), 0);
    EXPECT_EQ(p.VelocidadPaso(false, false), 2.5f);
    EXPECT_EQ(p.VelocidadPaso(true, false), 7.0f);
    EXPECT_EQ(p.VelocidadPaso(true, true), 3.5f);
    EXPECT_EQ(p.VelocidadPaso(false, true), 1.25f);
}
