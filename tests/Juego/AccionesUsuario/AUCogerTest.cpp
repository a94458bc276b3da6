// Picking up: the pick animation by posture, the taking of stacks, backpacks, grenade boxes and a
// bomb taken back, the window rule, the stop order, interrupted picks and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUCoger.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Comportamientos/ComporBomba.h"
#include "Juego/Comportamientos/ComporMina.h"
#include "Juego/Comportamientos/ComporMuneco.h"
#include "Juego/Comportamientos/ComporSenuelo.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <memory>
#include <utility>
#include <vector>

namespace {

class GestorCogerDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes++;
        aproximacion = o.aproximacion;
        return respuesta;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override {}
    void AbortaOrden() override { abortos++; }
    int respuesta = 0;
    int32_t dado = EN_CURSO;
    int32_t ordenes = 0, abortos = 0, aproximacion = -1;
};

// A cable trap's behaviour: the messages it hears and their objects.
class TrampaOyente : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override { oidos.push_back({e, reinterpret_cast<Bicho*>(p)}); }
    std::vector<std::pair<int32_t, Bicho*>> oidos;
};

// Records the poses set directly on the model.
class ReproductorCogerDoble : public ReproductorAnim {
public:
    void SetAnimacionBase(int32_t a) override { bases.push_back(a); }
    std::vector<int32_t> bases;
};

class AUCogerPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        bicho = std::make_unique<Bicho>("ARTIFICIERO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        RegistraBichos(mundo, {bicho.get()});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorCogerDoble;
        unidad->SetGestorMovimiento(gestor);
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUCoger"))
                accion = static_cast<AUCoger*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
        aliadoAnterior = RegistroAliados[AUCoger::kIndiceArtificiero].bicho;
    }
    void TearDown() override {
        RegistroAliados[AUCoger::kIndiceArtificiero].bicho = aliadoAnterior;
        unidad->QuitaBicho();
        unidad.reset();
        // These characters are never loaded, so their release does not free the contents and
        // grids the tests and the pick-up gave them.
        LiberaMochila(*bicho);
        for (auto& o : objetos) LiberaMochila(*o);
        VaciaBichos(mundo);
        bicho.reset();
        objetos.clear();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    static void LiberaMochila(Bicho& b) {
        DestruyeObjeto(b.cuadricula);
        DestruyeObjeto(b.contenido);
    }
    void Mochila(int32_t ancho = 4, int32_t alto = 6) {
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        bicho->cuadricula = CreaObjeto<CuadriculaMochila>();
        ASSERT_EQ(bicho->cuadricula->Init(bicho.get(), ancho, alto, 0), 0);
    }
    Bicho* Objeto(uint32_t tipo, std::initializer_list<std::pair<int, int32_t>> palabras) {
        objetos.push_back(std::make_unique<Bicho>("OBJ"));
        Bicho* o = objetos.back().get();
        o->tipo = tipo;
        o->flagsExtra = 0x2;
        o->datosTipo = &datos.emplace_back();
        for (auto [i, v] : palabras) o->datosTipo->palabras[i] = v;
        RegistraBichos(mundo, {o});
        return o;
    }
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->estadoInterfaz.p.mascaraObjetos |= AUCoger::kMascaraInicial;
        unidad->Update();
    }
    void Apunta(Bicho* o) {
        RefSegura::Reset(&accion->objetivo);
        RefSegura::Link(&accion->objetivo, o, o->GetAncla());
    }
    // Orders the pick and lets the walk and the turn end; the action's state then.
    int32_t Llega(Bicho* o) {
        if (accion->GetObjetivo() != o) Ordena(44, o);
        for (int i = 0; i < 4 && (accion->estado == AUCoger::ANDANDO || accion->estado == AUCoger::GIRANDO); i++)
            Tick(GestorMovimiento::HECHO);
        return accion->estado;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho* aliadoAnterior = nullptr;
    EstadoLogico postura;
    std::unique_ptr<Bicho> bicho;
    std::deque<DatosEspecificos> datos;
    std::vector<std::unique_ptr<Bicho>> objetos;
    std::unique_ptr<ComporUsuario> unidad;
    GestorCogerDoble* gestor = nullptr;
    AUCoger* accion = nullptr;
};

std::vector<uint8_t> GrabaCoger(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(AUCogerPrueba, AnimacionSegunPostura) {
    struct Caso {
        const char* nombre;
        uint32_t tipoMotor;
        int32_t postura;
        uint32_t flagsExtra;
        const char* anim; // null: none
    };
    const Caso casos[] = {
        {"standing", 1, 0, 0x2, "COGER"},
        {"standing, boat item", 1, 0, 0xA, "COGER_ZODIAK"},
        {"crouched", 11, 5, 0x2, "COGER_EN_TIERRA"},
        {"crouched, boat item", 11, 5, 0xA, nullptr},
        {"diving", 6, 17, 0xA, "COGER_BUCEANDO"},
        {"lying", 17, 17, 0x2, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Bicho* o = Objeto(TPB_GRANADA, {{0, 1}});
        o->flagsExtra = c.flagsExtra;
        bicho->tipoMotor = c.tipoMotor;
        postura.actual = c.postura;
        Apunta(o);
        EXPECT_EQ(accion->GetAnimCoger(), c.anim ? FindIdAnimacion(c.anim) : -1);
    }
}

TEST_F(AUCogerPrueba, SinAnimacionSeTomaAlLlegar) {
    Mochila();
    // Neither standing nor crouched: no animation, taken and over on the arrival tick. Without an
    // animator every animation is one frame long, with the same outcome.
    for (int32_t p : {17, 0}) {
        SCOPED_TRACE(p);
        postura.actual = p;
        Bicho* o = Objeto(TPB_TIRACHINAS, {});
        Ordena(44, o);
        ASSERT_EQ(accion->estado, AUCoger::ANDANDO);
        // The walk asks for the pick-up approach: a ladder or hook's point, else the object's.
        EXPECT_EQ(gestor->aproximacion, 7);
        EXPECT_EQ(Llega(o), AUCoger::REPOSO);
        EXPECT_EQ(o->contenedor, bicho.get());
        EXPECT_EQ(accion->GetObjetivo(), nullptr);
    }
}

TEST_F(AUCogerPrueba, AlLlegarSoloGiraHaciaLoQueNoPisa) {
    Mochila();
    // Facing away from everything: an object on the unit's own spot (just put down at its feet) is
    // taken on arrival without a turn, which would be refused from inside its body.
    bicho->angulo = 0x80000000u;
    Bicho* pies = Objeto(TPB_TIRACHINAS, {});
    Ordena(44, pies);
    ASSERT_EQ(accion->estado, AUCoger::ANDANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUCoger::REPOSO);
    EXPECT_EQ(pies->contenedor, bicho.get());
    // One lying ahead of it is turned to; a refused turn ends the pick, the object left lying.
    Bicho* lejos = Objeto(TPB_TIRACHINAS, {});
    lejos->pos[0] = 10.0f;
    Ordena(44, lejos);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUCoger::GIRANDO);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(accion->estado, AUCoger::GIRANDO);
    Tick(GestorMovimiento::FALLIDO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(lejos->contenedor, nullptr);
}

TEST_F(AUCogerPrueba, UnaRecogidaInterrumpidaTomaIgual) {
    Mochila();
    // By a new order; by the animation running out with no action point met.
    for (bool porOrden : {true, false}) {
        SCOPED_TRACE(porOrden);
        Bicho* o = Objeto(TPB_TIRACHINAS, {});
        Apunta(o);
        accion->estado = AUCoger::COGIENDO;
        accion->contador = 2;
        unidad->accionActual = accion;
        if (porOrden) {
            accion->Terminar(TERMINA_ORDEN);
        } else {
            for (int i = 0; i < 2; i++) Tick(GestorMovimiento::EN_CURSO);
            EXPECT_EQ(o->contenedor, nullptr);
            EXPECT_EQ(accion->contador, 0);
            Tick(GestorMovimiento::EN_CURSO);
        }
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(o->contenedor, bicho.get());
    }
}

// A pick cut short sets its pose on the model: diving, standing (even for a boat-sized item),
// anything else the ground pick.
TEST_F(AUCogerPrueba, RecogidaInterrumpidaPoneSuPose) {
    Mochila();
    auto* anim = new ReproductorCogerDoble;
    anim->Init();
    anim->SetBicho(bicho.get());
    unidad->SetReproductorAnim(anim);
    struct Caso {
        const char* nombre;
        uint32_t motor;
        int32_t postura;
        uint32_t flagsExtra;
        const char* pose;
    };
    const Caso casos[] = {
        {"diving", 6, EL_NORMAL, 0x2, "COGER_BUCEANDO"},      {"standing", 1, EL_NORMAL, 0x2, "COGER"},
        {"standing, boat-sized", 1, EL_NORMAL, 0x8, "COGER"}, {"crouched", 11, EL_AGACHADO, 0x2, "COGER_EN_TIERRA"},
        {"lying", 1, EL_TUMBADO, 0x2, "COGER_EN_TIERRA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        anim->bases.clear();
        bicho->tipoMotor = c.motor;
        postura.actual = c.postura;
        Bicho* o = Objeto(TPB_TIRACHINAS, {});
        o->flagsExtra = c.flagsExtra;
        Apunta(o);
        accion->estado = AUCoger::COGIENDO;
        accion->contador = 2;
        accion->Terminar(TERMINA_ORDEN);
        ASSERT_EQ(anim->bases.size(), 1u);
        EXPECT_EQ(anim->bases[0], FindIdAnimacion(c.pose));
        EXPECT_EQ(o->contenedor, bicho.get());
    }
    // A pick already done, or never started, sets nothing.
    anim->bases.clear();
    Bicho* o = Objeto(TPB_TIRACHINAS, {});
    Apunta(o);
    accion->estado = AUCoger::ANDANDO;
    accion->Terminar(TERMINA_ORDEN);
    Apunta(o);
    accion->estado = AUCoger::COGIENDO;
    accion->hecho = 1;
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_TRUE(anim->bases.empty());
    EXPECT_EQ(o->contenedor, nullptr);
}

// A mine or grenade linked to a cable trap tells the trap it left when it is taken, whether it
// goes into the grid or merges into a held stack; an item without a trap tells no one.
TEST_F(AUCogerPrueba, LaTrampaDeCableOyeQueSeCogeSuExplosivo) {
    ParametrosPrueba parametros;
    ASSERT_TRUE(parametros.Escribe("( MAXGRANADASFUSIONABLES INT 9 )"));
    OlvidaLimitesInventario();
    Mochila();
    Bicho trampa("TRAMPA");
    TrampaOyente oyente;
    trampa.compor = &oyente;
    ComporMina mina;
    ComporBomba bomba;
    ComporGranada granada, suelta;
    struct Caso {
        const char* nombre;
        Bicho* objeto;
        bool avisa;
    };
    Bicho* m = Objeto(TPB_MINA, {});
    ASSERT_EQ(mina.SetBicho(m), 0);
    m->compor = &mina;
    mina.pareja = &trampa;
    // A placed bomb linked to the wire.
    Bicho* bo = Objeto(TPB_BOMBA, {});
    ASSERT_EQ(bomba.SetBicho(bo), 0);
    bo->compor = &bomba;
    bomba.pareja = &trampa;
    Bicho* g = Objeto(TPB_GRANADA, {{0, 1}});
    ASSERT_EQ(granada.SetBicho(g), 0);
    g->datosTipo->palabras[0] = 1;
    g->compor = &granada;
    granada.Mensaje(189, reinterpret_cast<intptr_t>(&trampa));
    // A second grenade merges into the one taken before it.
    Bicho* g2 = Objeto(TPB_GRANADA, {{0, 1}});
    ASSERT_EQ(suelta.SetBicho(g2), 0);
    g2->datosTipo->palabras[0] = 1;
    g2->compor = &suelta;
    suelta.Mensaje(189, reinterpret_cast<intptr_t>(&trampa));
    Bicho* libre = Objeto(TPB_TIRACHINAS, {});
    const Caso casos[] = {{"mine", m, true},
                          {"bomb", bo, true},
                          {"grenade", g, true},
                          {"grenade merged", g2, true},
                          {"no trap", libre, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        oyente.oidos.clear();
        postura.actual = 17;
        EXPECT_EQ(Llega(c.objeto), AUCoger::REPOSO);
        ASSERT_EQ(oyente.oidos.size(), c.avisa ? 1u : 0u);
        if (c.avisa) {
            EXPECT_EQ(oyente.oidos[0].first, 188);
            EXPECT_EQ(oyente.oidos[0].second, c.objeto);
        }
    }
    EXPECT_EQ(m->contenedor, bicho.get());
    EXPECT_EQ(g->contenedor, bicho.get());
    EXPECT_EQ(g2->contenedor, nullptr);
    EXPECT_EQ(g->datosTipo->palabras[0], 2);
    EXPECT_EQ(bo->contenedor, bicho.get());
    for (Bicho* b : {m, bo, g, g2}) b->compor = nullptr;
    mina.QuitaBicho();
    bomba.QuitaBicho();
    granada.QuitaBicho();
    suelta.QuitaBicho();
    trampa.compor = nullptr;
}

TEST_F(AUCogerPrueba, UnSenueloOUnMunecoCogidosSeCallan) {
    Mochila();
    GestorRuidos ruidos;
    ruidos.Init();
    mundo.gestorRuidos = &ruidos;
    // A decoy sounding on the ground.
    ComporSenuelo decoy;
    ASSERT_EQ(decoy.Init(nullptr), 0);
    Bicho* s = Objeto(TPB_SENUELO, {});
    ASSERT_EQ(decoy.SetBicho(s), 0);
    s->compor = &decoy;
    s->NotifyEvento(ComporSenuelo::kEnciende, 0);
    ASSERT_TRUE(decoy.IsSonando());
    Ruido* ruido = decoy.ruido;
    ASSERT_NE(ruido, nullptr);
    // A dummy distracting away from its owner.
    ComporMuneco muneco;
    ASSERT_EQ(muneco.Init(nullptr), 0);
    Bicho* m = Objeto(TPB_MUNECO, {});
    ASSERT_EQ(muneco.SetBicho(m), 0);
    m->compor = &muneco;
    muneco.estado = ComporMuneco::DISTRAYENDO;
    muneco.dueno = bicho.get();
    for (Bicho* o : {s, m}) {
        postura.actual = 17;
        EXPECT_EQ(Llega(o), AUCoger::REPOSO);
        EXPECT_EQ(o->contenedor, bicho.get());
    }
    // Taken into the backpack, the decoy is silent and its noise over; the dummy rests.
    EXPECT_EQ(decoy.estado, ComporSenuelo::CALLADO);
    EXPECT_FALSE(decoy.IsSonando());
    EXPECT_EQ(decoy.ruido, nullptr);
    EXPECT_TRUE(ruido->terminado);
    EXPECT_EQ(muneco.estado, ComporMuneco::QUIETO);
    EXPECT_EQ(muneco.dueno, nullptr);
    for (Bicho* o : {s, m}) o->compor = nullptr;
    decoy.QuitaBicho();
    muneco.QuitaBicho();
    ruidos.QuitaTodos();
    mundo.gestorRuidos = nullptr;
}

TEST_F(AUCogerPrueba, OrdenRepetidaDuranteLaAnimacionNoCambiaNada) {
    Mochila();
    Bicho* o = Objeto(TPB_GRANADA, {{0, 1}});
    Apunta(o);
    accion->estado = AUCoger::COGIENDO;
    accion->contador = 7;
    unidad->accionActual = accion;
    Ordena(44, o);
    EXPECT_EQ(accion->estado, AUCoger::COGIENDO);
    EXPECT_EQ(accion->contador, 7);
    EXPECT_EQ(gestor->ordenes, 0);
}

// On arrival the target's flagsExtra is matched against the unit's object mask; an item that
// carries no bits at all is not filtered.
TEST_F(AUCogerPrueba, MascaraDeObjetosAlLlegar) {
    Mochila();
    const struct {
        uint32_t flagsExtra;
        bool tomado;
    } casos[] = {{0x0, true}, {0x2, true}, {0x80000, true}, {0x1, false}, {0x10000, false}, {0x100000, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.flagsExtra);
        Bicho* o = Objeto(TPB_TIRACHINAS, {});
        o->flagsExtra = c.flagsExtra;
        postura.actual = 17;
        EXPECT_EQ(Llega(o), AUCoger::REPOSO);
        EXPECT_EQ(o->contenedor, c.tomado ? bicho.get() : nullptr);
    }
}

TEST_F(AUCogerPrueba, RechazosYOrdenDeParar) {
    Mochila();
    // Out of action, held by another, or out of the unit's object mask.
    Bicho* muerto = Objeto(TPB_GRANADA, {{0, 1}});
    muerto->flagsEstado = 0x1;
    Ordena(44, muerto);
    EXPECT_FALSE(accion->IsActiva());
    Bicho* fuera = Objeto(TPB_GRANADA, {{0, 1}});
    fuera->flagsExtra = 0x1;
    EXPECT_EQ(Llega(fuera), AUCoger::REPOSO);
    EXPECT_EQ(fuera->contenedor, nullptr);
    // No way there: refused.
    gestor->respuesta = 1;
    Ordena(44, Objeto(TPB_GRANADA, {{0, 1}}));
    EXPECT_FALSE(accion->IsActiva());
    gestor->respuesta = 0;
    // Stop while walking: standing it halts and ends on arrival; crouched it ends at once.
    Bicho* o = Objeto(TPB_GRANADA, {{0, 1}});
    Ordena(44, o);
    ASSERT_EQ(accion->estado, AUCoger::ANDANDO);
    Ordena(21);
    EXPECT_EQ(accion->estado, AUCoger::PARANDO);
    EXPECT_EQ(gestor->abortos, 1);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(o->contenedor, nullptr);
    postura.actual = 5;
    Ordena(44, o);
    ASSERT_EQ(accion->estado, AUCoger::ANDANDO);
    Ordena(21);
    EXPECT_FALSE(accion->IsActiva());
}

TEST_F(AUCogerPrueba, PilasSeJuntanEnUnSentidoOEnElOtro) {
    ParametrosPrueba parametros;
    ASSERT_TRUE(parametros.Escribe("( MAXGRANADASFUSIONABLES INT 9 ) ( MAXJERINGUILLAS INT 9 )"));
    OlvidaLimitesInventario();
    Mochila();
    // The picked grenades merge into the held ones: the picked entity leaves the world.
    Bicho* granadas = Objeto(TPB_GRANADA, {{0, 1}});
    ASSERT_EQ(bicho->AddContenido(granadas), 0);
    Bicho* otras = Objeto(TPB_GRANADA, {{0, 2}});
    postura.actual = 17;
    Llega(otras);
    EXPECT_EQ(granadas->datosTipo->palabras[0], 3);
    EXPECT_EQ(otras->contenedor, nullptr);
    EXPECT_EQ(otras->visibleDeseado, 0);
    // The item merged away is handed to the world for disposal, the one kept is not.
    EXPECT_TRUE(otras->marcasMundo & FL_BICHO_A_BORRAR);
    EXPECT_FALSE(granadas->marcasMundo & FL_BICHO_A_BORRAR);
    // The held ampoule merges into the picked syringe, which takes its place.
    Bicho* ampolla = Objeto(TPB_AMPOLLA, {{0, 1}});
    ASSERT_EQ(bicho->AddContenido(ampolla), 0);
    Bicho* jeringuilla = Objeto(TPB_JERINGUILLA, {{0, 0}});
    Llega(jeringuilla);
    EXPECT_EQ(jeringuilla->contenedor, bicho.get());
    EXPECT_NE(ampolla->contenedor, bicho.get());
    EXPECT_EQ(ampolla->visibleDeseado, 0);
    EXPECT_TRUE(ampolla->marcasMundo & FL_BICHO_A_BORRAR);
    EXPECT_FALSE(jeringuilla->marcasMundo & FL_BICHO_A_BORRAR);
}

TEST_F(AUCogerPrueba, UnColeccionableCogidoSeRetira) {
    Mochila();
    // With its number in the type data the world disposes of it; without type data it is left alone.
    for (bool conDatos : {true, false}) {
        SCOPED_TRACE(conDatos);
        Bicho* o = Objeto(TPB_CHICHINABO, {{0, 3}});
        if (!conDatos) o->datosTipo = nullptr;
        postura.actual = 17;
        EXPECT_EQ(Llega(o), AUCoger::REPOSO);
        EXPECT_EQ(o->contenedor, nullptr);
        EXPECT_EQ((o->marcasMundo & FL_BICHO_A_BORRAR) != 0, conDatos);
    }
}

TEST_F(AUCogerPrueba, MochilaYCajaDeGranadasSeVanVacias) {
    postura.actual = 17;
    // Without contents only a backpack is taken; the unit gets its character's grid.
    Bicho* suelta = Objeto(TPB_GRANADA, {{0, 1}});
    Llega(suelta);
    EXPECT_EQ(suelta->contenedor, nullptr);
    Bicho* mochila = Objeto(AUCoger::kTipoMochila, {});
    mochila->flagsExtra = 0x100000;
    mochila->contenido = CreaObjeto<ContenidoBicho>();
    ASSERT_EQ(mochila->contenido->Init(mochila), 0);
    Bicho* dentro = Objeto(TPB_TABACO, {{0, 1}, {1, 1}});
    ASSERT_EQ(mochila->AddContenido(dentro), 0);
    Llega(mochila);
    ASSERT_NE(bicho->cuadricula, nullptr);
    EXPECT_EQ(dentro->contenedor, bicho.get());
    EXPECT_EQ(mochila->GetNumContenidos(), 0);
    EXPECT_EQ(mochila->visibleDeseado, 0);
    // A grenade box goes once empty.
    Bicho* caja = Objeto(AUCoger::kTipoCajaGranadas, {});
    caja->contenido = CreaObjeto<ContenidoBicho>();
    ASSERT_EQ(caja->contenido->Init(caja), 0);
    Bicho* g = Objeto(TPB_GRANADA, {{0, 2}});
    ASSERT_EQ(caja->AddContenido(g), 0);
    Llega(caja);
    EXPECT_EQ(g->contenedor, bicho.get());
    EXPECT_EQ(caja->visibleDeseado, 0);
    EXPECT_EQ(caja->contenedor, nullptr);
}

namespace {

// Only the manual pages asked for.
struct ServiciosManual : ServiciosPartida {
    std::vector<std::string> paginas;
    void PideManual(const char* pagina) override { paginas.emplace_back(pagina); }
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
};

} // namespace

// The first item of a kind taken opens the manual on its page; a network game neither shows it nor
// marks the kind as met.
TEST_F(AUCogerPrueba, AvisoDeObjetoNuevoUnaVezPorTipoYNuncaEnRed) {
    ServiciosManual servicios;
    ServiciosPartida* serviciosAnteriores = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    const auto paginaAnterior = Bicho::nombrePaginaManual;
    Bicho::nombrePaginaManual = [](const Bicho* b) { return b->tipo == TPB_GRANADA ? "GRANADAS" : "TABACO"; };
    auto nuevo = [&](uint32_t tipo) {
        Bicho* o = Objeto(tipo, {{0, 1}, {1, 1}});
        o->flagsSeleccion = 0x2;
        return o;
    };
    postura.actual = 17;
    // Not taken without contents: no notice.
    Llega(nuevo(TPB_GRANADA));
    EXPECT_TRUE(servicios.paginas.empty());
    Mochila();
    Bicho* granada = nuevo(TPB_GRANADA);
    Llega(granada);
    EXPECT_EQ(granada->contenedor, bicho.get());
    Llega(nuevo(TPB_GRANADA));
    EXPECT_EQ(servicios.paginas, std::vector<std::string>{"GRANADAS"});
    DespachadorOrdenes::s_EnRed = [] { return true; };
    Bicho* tabaco = nuevo(TPB_TABACO);
    Llega(tabaco);
    DespachadorOrdenes::s_EnRed = nullptr;
    EXPECT_EQ(tabaco->contenedor, bicho.get());
    EXPECT_EQ(servicios.paginas.size(), 1u);
    Llega(nuevo(TPB_TABACO));
    EXPECT_EQ(servicios.paginas, (std::vector<std::string>{"GRANADAS", "TABACO"}));
    Bicho::nombrePaginaManual = paginaAnterior;
    SetServiciosPartida(serviciosAnteriores);
}

TEST_F(AUCogerPrueba, ElArtificieroRecuperaUnaBombaYRenumera) {
    Mochila();
    postura.actual = 17;
    RegistroAliados[AUCoger::kIndiceArtificiero].bicho = bicho.get();
    Bicho* b1 = Objeto(AUCoger::kTipoBombaActiva, {{0, 8}, {1, 1}});
    Bicho* b2 = Objeto(AUCoger::kTipoBombaActiva, {{0, 8}, {1, 2}});
    Bicho* b3 = Objeto(AUCoger::kTipoBombaActiva, {{0, 8}, {1, 3}});
    Bicho* b4 = Objeto(AUCoger::kTipoBombaActiva, {{0, 9}, {1, 4}}); // flag bit 0: kept
    for (Bicho* b : {b1, b2, b3, b4}) unidad->objetosTrampa.Add(b);
    Llega(b2);
    ASSERT_EQ(b2->contenedor, bicho.get());
    EXPECT_EQ(b2->datosTipo->palabras[1], 0);
    EXPECT_EQ(b2->datosTipo->palabras[0] & 0x8, 0);
    EXPECT_EQ(b1->datosTipo->palabras[1], 1);
    EXPECT_EQ(b3->datosTipo->palabras[1], 2);
    EXPECT_EQ(b4->datosTipo->palabras[1], 4);
    // Anyone else leaves the numbers alone.
    RegistroAliados[AUCoger::kIndiceArtificiero].bicho = nullptr;
    Llega(b3);
    EXPECT_EQ(b3->contenedor, bicho.get());
    EXPECT_EQ(b3->datosTipo->palabras[1], 2);
}

TEST_F(AUCogerPrueba, EnVentanaSoloEscalaOGancho) {
    Mochila();
    Bicho ventana{"VENTANA"};
    DatosVentana dv;
    ventana.datosTipo = &dv;
    bicho->ventana = &ventana;
    // Any item, or a hook the window has no hook place for: nothing is done.
    Bicho* o = Objeto(TPB_GRANADA, {{0, 1}});
    Ordena(44, o);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(gestor->ordenes, 0);
    EXPECT_EQ(o->contenedor, nullptr);
    Bicho* gancho = Objeto(TPB_GANCHO, {});
    Ordena(44, gancho);
    EXPECT_FALSE(accion->IsActiva());
    bicho->ventana = nullptr;
}

TEST_F(AUCogerPrueba, BloqueGuardadoYDanado) {
    Mochila();
    Bicho* o = Objeto(TPB_GRANADA, {{0, 1}});
    Apunta(o);
    accion->estado = AUCoger::COGIENDO;
    accion->contador = 9;
    accion->ganchoRecogido = 1;
    const auto bytes = GrabaCoger(*accion);
    {
        AUCoger otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.GetObjetivo(), o);
        EXPECT_EQ(otra.estado, AUCoger::COGIENDO);
        EXPECT_EQ(otra.contador, 9);
        EXPECT_EQ(otra.mascaraCoger, AUCoger::kMascaraInicial);
        EXPECT_EQ(otra.ganchoRecogido, 1);
        EXPECT_EQ(GrabaCoger(otra), bytes);
    }
    accion->estado = AUCoger::GIRANDO;
    const auto otroEstado = GrabaCoger(*accion);
    ASSERT_EQ(otroEstado.size(), bytes.size());
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    ASSERT_LE(estado + 23, bytes.size());
    // The 19-byte block: the three bytes after the animation byte are zero.
    EXPECT_EQ(bytes[estado + 9], 0);
    EXPECT_EQ(bytes[estado + 10], 0);
    EXPECT_EQ(bytes[estado + 11], 0);
    auto conEstado = [&](int32_t e) {
        auto b = bytes;
        std::memcpy(&b[estado], &e, 4);
        return b;
    };
    auto sinFinal = bytes;
    sinFinal.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    const Caso casos[] = {
        {"state 6", conEstado(6)}, {"state -1", conEstado(-1)}, {"cut short", sinFinal}, {"item gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::strcmp(c.nombre, "item gone")) QuitaBicho(mundo, o);
        AUCoger otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_EQ(otra.GetObjetivo(), nullptr);
        EXPECT_EQ(otra.estado, 0);
    }
    // An idle action without a target saves and loads.
    AUCoger libre;
    ASSERT_EQ(libre.Init(nullptr), 0);
    const auto vacio = GrabaCoger(libre);
    AUCoger otra;
    auto r = Lector(vacio);
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 0);
}
