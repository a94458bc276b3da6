// Tripwires: the walk to the first point and the stretch, the cable taken back or told it cannot
// be, explosives attached to a laid trap (one off a stack), refusals, the trap's own refusal and
// the saved blocks.
#include "UnidadPrueba.h"

#include "comun/Proceso.h"

#include "ConstructorDatos/EscritorMacros.h"
#include "Juego/AccionesUsuario/AUTrampaCable.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/DatosTrampaCable.h"
#include "Juego/Motores/Motor.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "utils/GestorFicheros.h"

#include <string>

namespace {

constexpr uint32_t kTipoTrampaCablePrueba = 77;
constexpr uint32_t kTipoBombaPrueba = 6;
constexpr uint32_t kTipoBombaActivaPrueba = 7;

// The stretch the action asks of the motor, the state the test gives and the motor flag.
class MotorCableDoble : public Motor {
public:
    intptr_t IniciaEstado43(const ArgsMotor& a) override {
        const auto* p = reinterpret_cast<const PosMundo*>(a.v[0]);
        const auto* q = reinterpret_cast<const PosMundo*>(a.v[1]);
        inicios.push_back({p ? *p : PosMundo{}, q ? *q : PosMundo{}});
        return 0;
    }
    intptr_t TerminaEstado43(const ArgsMotor&) override {
        finales++;
        return 0;
    }
    int32_t GetEstado() override { return dado; }
    void SetFlag279(int32_t v) override { flag = v; }
    std::vector<std::pair<PosMundo, PosMundo>> inicios;
    int32_t finales = 0;
    int32_t dado = ESTADO_EN_CURSO;
    int32_t flag = 1;
};

class AUTrampaCablePrueba : public UnidadAccionesPrueba {
protected:
    void SetUp() override {
        UnidadAccionesPrueba::SetUp();
        postura.actual = EL_NORMAL;
        bicho->motor = &motor;
        ASSERT_EQ(volObjeto.Set(8, 5), 0);
        cable = Nuevo("CABLE1", kTipoTrampaCablePrueba, 0, 0, &datosCable);
        cable->volumen = &volObjeto;
        ASSERT_EQ(bicho->contenido->Add(cable), 0);
        trampa = Nuevo("TRAMPA1", kTipoTrampaCablePrueba, 400, 300, &datosTrampa);
        bomba = Nuevo("BOMBA1", kTipoBombaPrueba, 0, 0, &datosBomba);
        bomba->volumen = &volObjeto;
        ASSERT_EQ(bicho->contenido->Add(bomba), 0);
        tender = Accion<AUTenderTrampaCable>("AUTenderTrampaCable");
        asociar = Accion<AUAsociarBombaATrampa>("AUAsociarBombaATrampa");
        ASSERT_NE(tender, nullptr);
        ASSERT_NE(asociar, nullptr);
    }
    void TearDown() override {
        DestruyeObjeto(bicho->cuadricula);
        bicho->motor = nullptr;
        UnidadAccionesPrueba::TearDown();
    }
    bool EnMano(const Bicho* b) const { return b->contenedor == bicho.get(); }
    void Asocia(Bicho* explosivo, Bicho* t = nullptr) {
        Orden o;
        o.tipo = AUAsociarBombaATrampa::V_ASOCIA_BOMBA;
        o.SetRef(0, explosivo);
        o.SetRef(4, t ? t : trampa);
        o.SetFloat(8, 380);
        o.SetFloat(12, 300);
        o.SetRef(20, suelo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // From the order to the put-down animation.
    void HastaSoltar(Bicho* explosivo) {
        Asocia(explosivo);
        ASSERT_EQ(asociar->estado, AUAsociarBombaATrampa::ANDANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(asociar->estado, AUAsociarBombaATrampa::GIRANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(asociar->estado, AUAsociarBombaATrampa::SOLTANDO);
    }
    // Stretching from (500, 300) to (800, 300); the second point given during the walk or after.
    void HastaTender(bool segundoAndando) {
        OrdenaPunto(AUTenderTrampaCable::V_PRIMER_PUNTO, 500, 300);
        ASSERT_EQ(tender->estado, AUTenderTrampaCable::ANDANDO);
        if (segundoAndando) {
            OrdenaPunto(AUTenderTrampaCable::V_SEGUNDO_PUNTO, 800, 300);
            ASSERT_EQ(tender->estado, AUTenderTrampaCable::ANDANDO);
            EXPECT_EQ(tender->segundoPendiente, 1);
        }
        Tick(GestorMovimiento::HECHO);
        if (!segundoAndando) {
            ASSERT_EQ(tender->estado, AUTenderTrampaCable::EN_PRIMER_PUNTO);
            OrdenaPunto(AUTenderTrampaCable::V_SEGUNDO_PUNTO, 800, 300);
        }
        ASSERT_EQ(tender->estado, AUTenderTrampaCable::TENDIENDO);
    }

    MotorCableDoble motor;
    ColisionCilindro volObjeto;
    DatosTrampaCable datosCable, datosTrampa;
    DatosEspecificos datosBomba;
    Bicho *cable = nullptr, *trampa = nullptr, *bomba = nullptr;
    AUTenderTrampaCable* tender = nullptr;
    AUAsociarBombaATrampa* asociar = nullptr;
};

} // namespace

// The second point given while walking starts the stretch on arrival; given at the first point it
// starts at once. The cable lies hidden at the first point, the motor walks the unit out facing
// it, event 267 follows the unit 15 above the floor and event 268 ends it. The cable stays the
// action's, so a new first point is refused until the unit holds it again.
TEST_F(AUTrampaCablePrueba, TendidoHastaElSegundoPunto) {
    for (const bool segundoAndando : {true, false}) {
        SCOPED_TRACE(segundoAndando ? "second point while walking" : "second point on arrival");
        if (!EnMano(cable)) {
            ASSERT_EQ(bicho->contenido->Add(cable), 0);
        }
        motor.inicios.clear();
        Oyente(cable).eventos.clear();
        HastaTender(segundoAndando);
        EXPECT_EQ(tender->gestoRetrato, 2);
        EXPECT_EQ(bicho->accionEnCurso, 1);
        EXPECT_EQ(datosCable.tendidoPor, bicho.get());
        EXPECT_FALSE(EnMano(cable));
        EXPECT_FALSE(cable->visible);
        EXPECT_FLOAT_EQ(cable->pos[0], 500);
        ASSERT_EQ(motor.inicios.size(), 1u);
        EXPECT_FLOAT_EQ(motor.inicios[0].first.x, 800);
        EXPECT_FLOAT_EQ(motor.inicios[0].second.x, 500);
        EstadoInterfazUnidad e;
        tender->AplicaRepresentacion(e);
        EXPECT_TRUE(e.p.flagsSituacion & 0x10);
        EXPECT_TRUE(e.p.flagsMarca & 0x8000);
        EXPECT_FLOAT_EQ(e.posTrampa.x, 500);

        bicho->pos[0] = 600;
        motor.dado = Motor::ESTADO_EN_CURSO;
        unidad->Update();
        ASSERT_EQ(Oyente(cable).Cuenta(AUTenderTrampaCable::kEventoTendiendo), 1);
        motor.dado = Motor::ESTADO_HECHO;
        unidad->Update();
        EXPECT_EQ(Oyente(cable).Cuenta(AUTenderTrampaCable::kEventoTendido), 1);
        EXPECT_FALSE(tender->IsActiva());
        EXPECT_EQ(tender->cable, cable);
        EXPECT_EQ(bicho->accionEnCurso, 0);
        EXPECT_EQ(motor.flag, 1);
        EXPECT_EQ(motor.finales, segundoAndando ? 1 : 2);

        OrdenaPunto(AUTenderTrampaCable::V_PRIMER_PUNTO, 500, 300);
        EXPECT_FALSE(tender->IsActiva());
    }
}

// The record of event 267: the first point and the unit, each 15 above its floor.
TEST_F(AUTrampaCablePrueba, TramoDelCableTendiendose) {
    struct Evento : OyenteEventos {
        void Mensaje(int32_t e, intptr_t p) override {
            if (e == AUTenderTrampaCable::kEventoTendiendo) tramo = *reinterpret_cast<const TramoCable*>(p);
        }
        TramoCable tramo{};
    } oyente;
    Compor* antes = cable->compor;
    cable->compor = &oyente;
    HastaTender(false);
    bicho->pos[0] = 650, bicho->pos[2] = 3;
    unidad->Update();
    cable->compor = antes;
    EXPECT_FLOAT_EQ(oyente.tramo.origen[0], 500);
    EXPECT_FLOAT_EQ(oyente.tramo.origen[2], 15);
    EXPECT_EQ(oyente.tramo.poligonoOrigen, suelo);
    EXPECT_FLOAT_EQ(oyente.tramo.extremo[0], 650);
    EXPECT_FLOAT_EQ(oyente.tramo.extremo[2], 18);
    EXPECT_EQ(oyente.tramo.poligonoExtremo, suelo);
}

// Cancelled or failed mid-stretch, the cable goes back into a backpack it fits in; without room it
// gets event 38 and stays where it lies. A cancel while walking waits for the stop.
TEST_F(AUTrampaCablePrueba, CableRecogidoOAvisado) {
    struct Caso {
        const char* nombre;
        bool mochila;
        bool fallo; // the motor fails instead of a cancel order
    };
    const Caso casos[] = {{"cancel, fits", true, false}, {"cancel, no room", false, false}, {"fails", true, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DestruyeObjeto(bicho->cuadricula);
        if (c.mochila) {
            bicho->cuadricula = CreaObjeto<CuadriculaMochila>();
            ASSERT_EQ(bicho->cuadricula->Init(bicho.get(), 4, 6, 0), 0);
        }
        if (!EnMano(cable)) {
            ASSERT_EQ(bicho->AddContenido(cable), 0);
        }
        datosCable.tendidoPor = nullptr;
        tender->cable = nullptr;
        Oyente(cable).eventos.clear();
        HastaTender(false);
        if (c.fallo) {
            motor.dado = Motor::ESTADO_FALLIDO;
            unidad->Update();
        } else {
            Ordena(AUTenderTrampaCable::V_RECOGE_CABLE);
        }
        EXPECT_FALSE(tender->IsActiva());
        EXPECT_EQ(EnMano(cable), c.mochila);
        EXPECT_EQ(Oyente(cable).Cuenta(AUTenderTrampaCable::kEventoNoRecogido), c.mochila ? 0 : 1);
        EXPECT_EQ(datosCable.tendidoPor, c.mochila ? nullptr : bicho.get());
        EXPECT_EQ(Oyente(cable).Cuenta(AUTenderTrampaCable::kEventoTendido), 0);
    }
    OrdenaPunto(AUTenderTrampaCable::V_PRIMER_PUNTO, 500, 300);
    Ordena(AUTenderTrampaCable::V_DEJA_DE_IR);
    EXPECT_EQ(tender->estado, AUTenderTrampaCable::PARANDO);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(tender->IsActiva());
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(tender->IsActiva());
    EXPECT_TRUE(EnMano(cable));

    // The wire taken down by its own behaviour (269) ends the stretch and leaves the cable be.
    const int32_t finales = motor.finales;
    HastaTender(false);
    unidad->Mensaje(AUTenderTrampaCable::kMensajeFinTendido, 0);
    EXPECT_FALSE(tender->IsActiva());
    EXPECT_EQ(motor.finales, finales + 1);
    EXPECT_FALSE(EnMano(cable));
}

// No cable held, or an order without a floor: nothing starts.
TEST_F(AUTrampaCablePrueba, SinCableOSinSuelo) {
    Orden o;
    o.tipo = AUTenderTrampaCable::V_PRIMER_PUNTO;
    o.SetFloat(0, 500);
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_FALSE(tender->IsActiva());
    EXPECT_TRUE(gestor->ordenes.empty());
    bicho->contenido->Remove(cable);
    tender->cable = nullptr;
    OrdenaPunto(AUTenderTrampaCable::V_PRIMER_PUNTO, 500, 300);
    EXPECT_FALSE(tender->IsActiva());
    EXPECT_EQ(tender->cable, nullptr);
}

// A bomb or an active bomb: the walk, the turn to the trap, "SOLTAR" and at its end the explosive
// at the unit's feet with event 187; the active bomb takes the next number. The trap hears 193
// when the unit sets out and 194 when it is done.
TEST_F(AUTrampaCablePrueba, ExplosivoAsociado) {
    for (const uint32_t tipo : {kTipoBombaPrueba, kTipoBombaActivaPrueba}) {
        SCOPED_TRACE(tipo);
        bomba->tipo = tipo;
        datosBomba = DatosEspecificos{};
        if (!EnMano(bomba)) {
            ASSERT_EQ(bicho->contenido->Add(bomba), 0);
        }
        Oyente(trampa).eventos.clear();
        bicho->pos[0] = 380;
        HastaSoltar(bomba);
        EXPECT_EQ(asociar->gestoRetrato, 2);
        EXPECT_EQ(bomba->sigueContenedor, 1);
        EXPECT_EQ(Oyente(trampa).eventos.front(),
                  (std::pair<int32_t, intptr_t>{AUAsociarBombaATrampa::kEventoAsociando, intptr_t(bicho.get())}));
        EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_POS);
        EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("SOLTAR"));
        EXPECT_EQ(motor.flag, 0);
        unidad->Update();
        EXPECT_TRUE(EnMano(bomba));
        // Two bombs placed already; the unit rebuilds its record each tick.
        bicho->interfaz->p.bombasPuestas = 2;
        anim->framesRestantes = 0;
        asociar->Update();
        EXPECT_FALSE(EnMano(bomba));
        EXPECT_FLOAT_EQ(bomba->pos[0], 380);
        EXPECT_EQ(Oyente(trampa).eventos.back(),
                  (std::pair<int32_t, intptr_t>{AUAsociarBombaATrampa::kEventoAsociada, intptr_t(bomba)}));
        EXPECT_EQ(datosBomba.palabras[1], tipo == kTipoBombaActivaPrueba ? 3 : 0);
        EXPECT_EQ(datosBomba.palabras[0] & 8, tipo == kTipoBombaActivaPrueba ? 8 : 0);
        AcabaAnim();
        unidad->Update();
        EXPECT_FALSE(asociar->IsActiva());
        EXPECT_EQ(Oyente(trampa).Cuenta(AUAsociarBombaATrampa::kEventoAsociada), 1);
        EXPECT_EQ(Oyente(trampa).Cuenta(AUAsociarBombaATrampa::kEventoFinAsociar), 1);
        EXPECT_EQ(bicho->accionEnCurso, 0);
        EXPECT_EQ(motor.flag, 1);
    }
}

// A stop during the walk leaves the explosive held; during the animation it attaches at once.
// Message 195 ends the action at once without attaching or telling the trap.
TEST_F(AUTrampaCablePrueba, ParadaYMensajeDeLaTrampa) {
    Asocia(bomba);
    Ordena(AUAsociarBombaATrampa::V_DEJA_DE_IR);
    ASSERT_EQ(asociar->estado, AUAsociarBombaATrampa::PARANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(asociar->IsActiva());
    EXPECT_TRUE(EnMano(bomba));
    EXPECT_EQ(Oyente(trampa).Cuenta(AUAsociarBombaATrampa::kEventoAsociada), 0);
    EXPECT_EQ(Oyente(trampa).Cuenta(AUAsociarBombaATrampa::kEventoFinAsociar), 1);

    Oyente(trampa).eventos.clear();
    HastaSoltar(bomba);
    unidad->Mensaje(AUAsociarBombaATrampa::kMensajeTrampaOcupada, reinterpret_cast<intptr_t>(trampa));
    EXPECT_FALSE(asociar->IsActiva());
    EXPECT_TRUE(EnMano(bomba));
    EXPECT_EQ(Oyente(trampa).Cuenta(AUAsociarBombaATrampa::kEventoAsociada), 0);
    EXPECT_EQ(Oyente(trampa).Cuenta(AUAsociarBombaATrampa::kEventoFinAsociar), 0);

    Oyente(trampa).eventos.clear();
    HastaSoltar(bomba);
    Ordena(AUAsociarBombaATrampa::V_DEJA_DE_IR);
    EXPECT_FALSE(asociar->IsActiva());
    EXPECT_FALSE(EnMano(bomba));
    EXPECT_EQ(Oyente(trampa).Cuenta(AUAsociarBombaATrampa::kEventoAsociada), 1);
    EXPECT_EQ(Oyente(trampa).Cuenta(AUAsociarBombaATrampa::kEventoFinAsociar), 1);
}

// A trap already armed, one another unit is arming, an explosive not held or a trap without its
// record: refused with gesture 5, and the trap hears nothing.
TEST_F(AUTrampaCablePrueba, AsociarRechazado) {
    Bicho otro("OTRO");
    DatosEspecificos sinRegistro;
    Bicho* suelta = Nuevo("SUELTA", kTipoBombaActivaPrueba, 0, 0);
    Bicho* simple = Nuevo("SIMPLE", kTipoTrampaCablePrueba, 400, 300, &sinRegistro);
    struct Caso {
        const char* nombre;
        Bicho* explosivo;
        Bicho* asociando;
        Bicho* puesto;
        Bicho* trampa;
    };
    const Caso casos[] = {{"armed", bomba, nullptr, bomba, trampa},
                          {"another unit", bomba, &otro, nullptr, trampa},
                          {"not held", suelta, nullptr, nullptr, trampa},
                          {"no record", bomba, nullptr, nullptr, simple}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        datosTrampa.asociando = c.asociando;
        datosTrampa.explosivo = c.puesto;
        asociar->gestoRetrato = 0;
        Oyente(c.trampa).eventos.clear();
        Asocia(c.explosivo, c.trampa);
        EXPECT_FALSE(asociar->IsActiva());
        EXPECT_EQ(asociar->gestoRetrato, 5);
        EXPECT_TRUE(Oyente(c.trampa).eventos.empty());
        EXPECT_EQ(bicho->accionEnCurso, 0);
    }
    // This unit arming it is no obstacle.
    datosTrampa.explosivo = nullptr;
    datosTrampa.asociando = bicho.get();
    Asocia(bomba);
    EXPECT_TRUE(asociar->IsActiva());
}

// Both blocks load back to the same bytes; a state or byte out of range, a missing reference or a
// cut block fails the load, released.
TEST_F(AUTrampaCablePrueba, BloquesGuardados) {
    HastaTender(false);
    ASSERT_TRUE(tender->IsActiva());
    // Started by itself: through the unit the stretch would take the order.
    Orden o;
    o.tipo = AUAsociarBombaATrampa::V_ASOCIA_BOMBA;
    o.SetRef(0, bomba);
    o.SetRef(4, trampa);
    ASSERT_TRUE(asociar->OnEvento(o));
    ASSERT_TRUE(asociar->IsActiva());
    // The test's floor is in no world table.
    tender->primerPunto.poligono = tender->segundoPunto.poligono = nullptr;
    {
        SCOPED_TRACE("stretch");
        CompruebaBloque(*tender, tender->estado, 5,
                        [] { return static_cast<AccionUsuario*>(new AUTenderTrampaCable); });
    }
    {
        SCOPED_TRACE("attach");
        CompruebaBloque(*asociar, asociar->estado, -1,
                        [] { return static_cast<AccionUsuario*>(new AUAsociarBombaATrampa); });
    }
    // A trap that left the world fails the attaching block.
    const auto bytes = GrabaDatos(*asociar);
    QuitaBicho(mundo, trampa);
    AUAsociarBombaATrampa otra;
    auto r = Lector(bytes);
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
    EXPECT_FALSE(otra.IsActiva());
}

namespace {

// Items made from the builder's macros, so a stack can be split.
class AUTrampaCableMacrosPrueba : public AUTrampaCablePrueba {
protected:
    void SetUp() override {
        AUTrampaCablePrueba::SetUp();
        anteriorParser = g_ParserMsb, anteriorGestor = g_GestorFicheros;
        g_ParserMsb = &parser;
        ASSERT_EQ(ficheros.SetDirectorio((dir.Ruta() + "/").c_str()), 0);
        g_GestorFicheros = &ficheros;
        GetGeneradorNombres().Init();
        ASSERT_TRUE(EscribeMacrosObjetos(dir.Ruta()));
    }
    void TearDown() override {
        for (Bicho* b : creados) {
            if (b->contenedor) b->contenedor->RemoveContenido(b);
            QuitaBicho(mundo, b);
            delete b;
        }
        g_ParserMsb = anteriorParser, g_GestorFicheros = anteriorGestor;
        AUTrampaCablePrueba::TearDown();
    }
    DirTemporal dir;
    GestorFicheros ficheros;
    ParserMsb* anteriorParser = nullptr;
    GestorFicheros* anteriorGestor = nullptr;
    std::vector<Bicho*> creados;
};

} // namespace

// One grenade of a stack of three: the stack keeps two, a new single grenade is put down and the
// trap told of it.
TEST_F(AUTrampaCableMacrosPrueba, UnaGranadaDeTres) {
    Bicho* pila = CreaGranada(true);
    ASSERT_NE(pila, nullptr);
    creados.push_back(pila);
    ASSERT_NE(pila->datosTipo, nullptr);
    pila->datosTipo->palabras[0] = 3;
    ASSERT_EQ(bicho->contenido->Add(pila), 0);
    HastaSoltar(pila);
    anim->framesRestantes = 0;
    asociar->Update();
    ASSERT_EQ(Oyente(trampa).Cuenta(AUAsociarBombaATrampa::kEventoAsociada), 1);
    Bicho* nueva = nullptr;
    for (const auto& e : Oyente(trampa).eventos)
        if (e.first == AUAsociarBombaATrampa::kEventoAsociada) nueva = reinterpret_cast<Bicho*>(e.second);
    ASSERT_NE(nueva, nullptr);
    creados.push_back(nueva);
    EXPECT_NE(nueva, pila);
    EXPECT_EQ(nueva->tipo, uint32_t(TPB_GRANADA));
    EXPECT_FALSE(EnMano(nueva));
    EXPECT_TRUE(EnMano(pila));
    EXPECT_EQ(pila->datosTipo->palabras[0], 2);
}
