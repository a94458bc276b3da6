// Swimming and diving: the transfer link at the end of a swim, the posture a character comes out
// of the water in, water passages, the dive and the way up between the scenarios, keyboard
// steering, the peek, the interface bits and the saved blocks with their damaged forms.
#include "Juego/Geometria/SectoresFuente.h"
#include "PruebaCruces.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUBucear.h"
#include "Juego/AccionesUsuario/AUNadar.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"

#include <algorithm>

namespace {

// The surface with a quay and a basin, and the diving scenario below the basin.
const char* const kSuperficieAgua = "NOMBRE SUPERFICIE\n"
                                    "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\n"
                                    "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                    "POLIGONO 1 2 5 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n";
const char* const kFondoAgua = "NOMBRE FONDO\n"
                               "V 300 0\nV 600 0\nV 300 300\nV 600 300\n"
                               "POLIGONO 0 1 3 2 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n";
constexpr float kSuperficieFondoAgua = 200.0f;

std::unique_ptr<TablaSectores> CargaAgua() {
    CargadorSectores cargador;
    if (cargador.Init(2) != 0) return nullptr;
    const std::vector<uint8_t> a = BytesSector(kSuperficieAgua), b = BytesSector(kFondoAgua);
    if (a.empty() || b.empty()) return nullptr;
    if (cargador.LoadSECDatos("DATA\\SUPERFICIE.SEC", a.data(), a.size(), 0) != 0) return nullptr;
    if (cargador.LoadSECDatos("DATA\\FONDO.SEC", b.data(), b.size(), 1) != 0) return nullptr;
    cargador.Finaliza(cargador.GetTabla());
    return cargador.SacaTabla();
}

class AUNadarPrueba : public PruebaCruce<AUNadar> {
public:
    AUNadarPrueba() : PruebaCruce<AUNadar>("AUNadar") {}
    void SetUp() override {
        PruebaCruce<AUNadar>::SetUp();
        bicho->tipoMotor = 5;
        bicho->poligono = &agua;
    }
    void TearDown() override {
        if (bicho) bicho->poligono = nullptr;
        PruebaCruce<AUNadar>::TearDown();
    }
    void Orden74(int32_t valor = 0) {
        Orden o = OrdenTipo(AUNadar::V_NADA_A_PUNTO, valor);
        PonPunto(o, 0, 50, 60, 0, &agua);
        Ordena(o);
    }
    void Orden75(int32_t valor) {
        Orden o = OrdenTipo(AUNadar::V_SAL_DEL_AGUA_EN_PUNTO, valor);
        PonPunto(o, 0, 10, 20, 5, &orilla);
        Ordena(o);
    }
    PoligonoSuelo agua, orilla;
};

} // namespace

// Arriving by swimming on a polygon with a transfer link goes through it and the view follows from
// where the swimmer was; a swim started from the shore, or a polygon without a link, does not.
TEST_F(AUNadarPrueba, LlegadaNadandoPasaPorElEnlaceDelPoligono) {
    struct Caso {
        const char* nombre;
        uint32_t peaton;
        uint32_t flags;
        int32_t estado;
        bool pasa;
    };
    const Caso casos[] = {
        {"swimming onto a link", 5, 0x800000, AUNadar::NADANDO_EN_AGUA, true},
        {"from the shore onto a link", 1, 0x800000, AUNadar::NADANDO, false},
        {"swimming, no link", 5, 0, AUNadar::NADANDO_EN_AGUA, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        motor.ops.clear();
        servicios.llamadas.clear();
        bicho->tipoMotor = c.peaton;
        agua.flags = c.flags;
        bicho->pos[0] = 7, bicho->pos[1] = 8, bicho->pos[2] = 9;
        bicho->angulo = 0x1234;
        Orden74();
        ASSERT_EQ(unidad->accionActual, accion);
        EXPECT_EQ(accion->estado, c.estado);
        EXPECT_EQ(accion->gestoRetrato, 2);
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(accion->IsActiva());
        const bool paso = std::find(motor.ops.begin(), motor.ops.end(), "UsarTransferPoligono") != motor.ops.end();
        EXPECT_EQ(paso, c.pasa);
        if (c.pasa) {
            ASSERT_FALSE(servicios.llamadas.empty());
            EXPECT_EQ(servicios.llamadas.back(), "EnfocaBichoReferencia");
            EXPECT_EQ(servicios.punto[0], 7.0f);
            EXPECT_EQ(servicios.anguloDado, 0x1234u);
        }
    }
}

// A refused swim marks the target refused and ends; a point without a polygon is ignored.
TEST_F(AUNadarPrueba, NadoRechazadoOSinPoligono) {
    gestor->respuesta = 1;
    Orden74();
    EXPECT_FALSE(accion->IsActiva());
    gestor->respuesta = 0;
    gestor->ordenes.clear();
    Orden o = OrdenTipo(AUNadar::V_NADA_A_PUNTO);
    PonPunto(o, 0, 1, 2, 3, nullptr);
    Ordena(o);
    EXPECT_TRUE(gestor->ordenes.empty());
    EXPECT_FALSE(accion->IsActiva());
}

// An exit ordered running comes out standing, walking comes out crouching; VAZIRI keeps the posture
// it has either way. Where the motor refuses the posture the character stays in the water.
TEST_F(AUNadarPrueba, PosturaAlSalirDelAgua) {
    struct Caso {
        const char* nombre;
        const char* token;
        int32_t valor;
        uint32_t bitAntes;
        intptr_t puede;
        uint32_t bit;
        int32_t postura;
        const char* op;
    };
    const Caso casos[] = {
        {"running", "COMANDO", 1, 0x80, 1, 0, 0, "CambiaEstadoBicho1"},
        {"walking", "COMANDO", 0, 0, 1, 0x80, 5, "CambiaEstadoBicho11"},
        {"VAZIRI walking", "VAZIRI", 0, 0, 1, 0, 0, "CambiaEstadoBicho1"},
        {"VAZIRI running crouched", "VAZIRI", 1, 0x80, 1, 0x80, 0, "CambiaEstadoBicho11"},
        {"no room to crouch", "COMANDO", 0, 0, 0, 0x80, 5, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bicho->SetNombreToken(c.token);
        bicho->flagsEstado = c.bitAntes;
        postura.actual = 0;
        motor.ops.clear();
        motor.puedeDePie = motor.puedeAgachado = c.puede;
        Orden75(c.valor);
        EXPECT_EQ(accion->estado, AUNadar::A_SALIDA);
        EXPECT_EQ(bicho->flagsEstado & 0x80, c.bit);
        EXPECT_EQ(postura.actual, c.postura);
        EXPECT_EQ(gestor->ordenes.back().destino.poligono, &orilla);
        Tick(GestorMovimiento::HECHO);
        if (!c.op) {
            EXPECT_FALSE(accion->IsActiva());
            EXPECT_TRUE(motor.ops.empty());
            EXPECT_EQ(bicho->tipoMotor, 5u);
            continue;
        }
        EXPECT_EQ(accion->estado, AUNadar::SALIENDO);
        EXPECT_EQ(motor.ops, std::vector<std::string>{c.op});
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        EXPECT_TRUE(accion->IsActiva());
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        EXPECT_FALSE(accion->IsActiva());
    }
}

// A climb-out the motor fails does not leave the action waiting.
TEST_F(AUNadarPrueba, SalidaFallidaTermina) {
    Orden75(1);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUNadar::SALIENDO);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_FALLIDO);
    EXPECT_FALSE(accion->IsActiva());
}

// Stopping: order 76 ends at once; order 21 while swimming from the shore stops the walk first.
TEST_F(AUNadarPrueba, Paradas) {
    Orden74();
    Orden para = OrdenTipo(AUNadar::V_PARA_NADAR);
    Ordena(para);
    EXPECT_FALSE(accion->IsActiva());
    bicho->tipoMotor = 1;
    Orden74();
    ASSERT_EQ(accion->estado, AUNadar::NADANDO);
    accion->OnEvento(OrdenTipo(AUNadar::V_DEJA_DE_IR));
    EXPECT_EQ(accion->estado, AUNadar::PARANDO);
    EXPECT_EQ(gestor->abortos, 1);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
}

// A water passage: walked to, then its destination by the way in (diving here) and the view from
// it; a passage closed on the map is refused with the gesture.
TEST_F(AUNadarPrueba, PasoAcuatico) {
    Bicho paso{"PASO_AGUA"};
    auto* d = new DatosPuerta;
    paso.datosTipo = d;
    d->modoEntrar = 2;
    d->escenario = 1;
    PoligonoSuelo fondo;
    motor.poligonoBuceo = &fondo;
    paso.poligono = &orilla;
    Orden o = OrdenTipo(AUNadar::V_USA_TRANSFER_ACUATICO);
    o.SetRef(0, &paso);
    Ordena(o);
    ASSERT_EQ(accion->estado, AUNadar::A_PASO);
    EXPECT_EQ(gestor->ordenes.back().destino.poligono, &orilla);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(motor.ops, std::vector<std::string>{"SetDestino"});
    EXPECT_EQ(motor.destino, &fondo);
    EXPECT_EQ(motor.tipoDestino, 6);
    ASSERT_FALSE(servicios.llamadas.empty());
    EXPECT_EQ(servicios.llamadas.back(), "EnfocaBichoDesde");

    d->cerradaMapa = 1;
    motor.ops.clear();
    Ordena(o);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(accion->gestoRetrato, 5);
    paso.poligono = nullptr;
    delete d;
    paso.datosTipo = nullptr;
}

// "SOLO_DE_BUZO" without the diving suit shows no swimming bit; with the suit, or without the
// setting, the bit shows.
TEST_F(AUNadarPrueba, BitDeNadoSegunTraje) {
    AUNadar leida;
    ASSERT_EQ(leida.Init(Nodo("[ .SOLO_DE_BUZO 1 ]")), 0);
    EXPECT_EQ(leida.soloDeBuzo, 1);
    struct Caso {
        uint8_t solo;
        uint32_t traje;
        bool bit;
    };
    for (const Caso& c : {Caso{1, 0, false}, Caso{1, 0x20, true}, Caso{0, 0, true}}) {
        SCOPED_TRACE(int(c.solo) * 2 + (c.traje ? 1 : 0));
        accion->soloDeBuzo = c.solo;
        unidad->flagsUnidad = (unidad->flagsUnidad & ~0x20u) | c.traje;
        EstadoInterfazUnidad e;
        accion->AplicaRepresentacion(e);
        EXPECT_EQ((e.p.flagsModos & 0x4) != 0, c.bit);
    }
}

// The saved block loads back the same; a state out of range fails and frees the action.
TEST_F(AUNadarPrueba, BloqueGrabado) {
    Orden75(0);
    accion->soloDeBuzo = 1;
    const std::vector<uint8_t> bytes = GrabaDatos(*accion);
    AUNadar otra;
    auto s = Lector(bytes);
    ASSERT_EQ(otra.SerializaDatos(0, s.get()), 0);
    EXPECT_EQ(otra.estado, AUNadar::A_SALIDA);
    EXPECT_EQ(otra.puntoSalida[1], 20.0f);
    EXPECT_EQ(otra.soloDeBuzo, 1);
    EXPECT_EQ(GrabaDatos(otra), bytes);

    std::vector<uint8_t> malos = bytes;
    PonPalabraBloque(malos, kBytesBaseComando, 9);
    AUNadar tercera;
    auto m = Lector(malos);
    EXPECT_EQ(tercera.SerializaDatos(0, m.get()), 1);
    EXPECT_FALSE(tercera.cargada);
    EXPECT_FALSE(tercera.IsActiva());
}

namespace {

class AUBucearPrueba : public PruebaCruce<AUBucear> {
public:
    AUBucearPrueba() : PruebaCruce<AUBucear>("AUBucear") {}
    void SetUp() override {
        tabla = CargaAgua();
        ASSERT_NE(tabla, nullptr);
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        escenarios.escenarios[0].destinoBuceo = 1;
        escenarios.escenarios[1].destinoSalidaBuceo = 0;
        escenarios.escenarios[1].modoSuperficie = Escenario::AGUA_ABSOLUTA;
        escenarios.escenarios[1].zSuperficie = kSuperficieFondoAgua;
        PruebaCruce<AUBucear>::SetUp();
        mundo.tablaSectores = tabla.get();
        mundo.gestorEscenarios = &escenarios;
        basin = tabla->GetSector(0)->GetPoligono(1);
        lecho = tabla->GetSector(1)->GetPoligono(0);
    }
    void TearDown() override {
        if (bicho) bicho->poligono = nullptr;
        PruebaCruce<AUBucear>::TearDown();
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
    }
    void Nadando() {
        bicho->tipoMotor = 5;
        bicho->escenario = 0;
        bicho->poligono = basin;
        bicho->pos[0] = 400, bicho->pos[1] = 100, bicho->pos[2] = 0;
    }
    void Buceando() {
        bicho->tipoMotor = 6;
        bicho->escenario = 1;
        bicho->poligono = lecho;
        bicho->pos[0] = 400, bicho->pos[1] = 100, bicho->pos[2] = 50;
    }
    void Da(int32_t tipo) {
        Orden o = OrdenTipo(tipo);
        Ordena(o);
    }
    std::unique_ptr<TablaSectores> tabla;
    GestorEscenarios escenarios;
    PoligonoSuelo* basin = nullptr;
    PoligonoSuelo* lecho = nullptr;
};

} // namespace

// The dive takes the swimmer into the dive scenario at the water surface there, remembers the
// scenario it came from and refocuses the view from its former place; with no water found there,
// or no dive scenario, nothing happens.
TEST_F(AUBucearPrueba, Sumergirse) {
    Nadando();
    motor.poligonoBuceo = lecho;
    Da(AUBucear::V_SUMERGETE);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(motor.ops, std::vector<std::string>{"SumergeAEscenario"});
    EXPECT_EQ(motor.escenario, 1);
    EXPECT_EQ(motor.punto[2], kSuperficieFondoAgua);
    EXPECT_EQ(accion->escenarioBuceo, 1);
    EXPECT_EQ(accion->escenarioSuperficie, 0);
    EXPECT_EQ(servicios.llamadas, std::vector<std::string>{"EnfocaBichoPos"});
    EXPECT_EQ(servicios.punto[0], 400.0f);

    motor.ops.clear();
    motor.poligonoBuceo = nullptr;
    Da(AUBucear::V_SUMERGETE);
    EXPECT_TRUE(motor.ops.empty());
    // Message 216 dives on the next tick.
    motor.poligonoBuceo = lecho;
    accion->IniciaPorMensaje(AUBucear::kMensajeSumergir, 0);
    EXPECT_EQ(accion->estado, AUBucear::SUMERGIR);
    EXPECT_TRUE(motor.ops.empty());
    accion->Update();
    EXPECT_EQ(motor.ops, std::vector<std::string>{"SumergeAEscenario"});
    EXPECT_FALSE(accion->IsActiva());
}

// A dive-to-point whose point lies in the surface scenario surfaces instead; the motor's end
// refocuses and selects the character. A point in the dive scenario is swum to 20 above it.
TEST_F(AUBucearPrueba, BucearAPuntoDeSuperficieEmerge) {
    Buceando();
    motor.poligonoSalida = basin;
    Orden o = OrdenTipo(AUBucear::V_BUCEA_A_PUNTO);
    PonPunto(o, 0, 350, 100, 0, basin);
    Ordena(o);
    ASSERT_EQ(accion->estado, AUBucear::EMERGIENDO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"EmergeAEscenario"});
    EXPECT_EQ(motor.escenario, 0);
    Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(servicios.llamadas, (std::vector<std::string>{"EnfocaBichoPos2", "SelectBicho"}));
    EXPECT_EQ(servicios.tipoSeleccion, 4);

    gestor->ordenes.clear();
    PonPunto(o, 0, 450, 100, 30, lecho);
    Ordena(o);
    ASSERT_EQ(accion->estado, AUBucear::A_PUNTO);
    ASSERT_EQ(gestor->ordenes.size(), 1u);
    EXPECT_EQ(gestor->ordenes[0].destino.z, 50.0f);
    // Only a diver takes it.
    Nadando();
    Ordena(o);
    EXPECT_FALSE(accion->IsActiva());
}

// Keyboard steering: no key or only the 0x40 key does nothing; otherwise the motor steers by the
// flags and the action ends on the second tick.
TEST_F(AUBucearPrueba, TecladoSoloConModoNoHaceNada) {
    Buceando();
    struct Caso {
        const char* nombre;
        uint8_t teclas[7];
        int32_t flags;
    };
    const Caso casos[] = {
        {"none", {0, 0, 0, 0, 0, 0, 0}, 0},
        {"0x40 alone", {0, 0, 0, 0, 1, 0, 0}, 0},
        {"forward and 0x40", {1, 0, 0, 0, 1, 0, 0}, 0x48},
        {"all", {1, 1, 1, 1, 1, 1, 1}, 0x7F},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        motor.flagsDirectos = 0;
        Orden o = OrdenTipo(AUBucear::V_BUCEA_SEGUN_TECLADO);
        std::memcpy(o.parametros, c.teclas, 7);
        Ordena(o);
        if (!c.flags) {
            EXPECT_FALSE(accion->IsActiva());
            EXPECT_EQ(motor.flagsDirectos, 0);
            continue;
        }
        EXPECT_EQ(motor.flagsDirectos, c.flags);
        EXPECT_EQ(accion->estado, AUBucear::TECLADO);
        Tick(GestorMovimiento::EN_CURSO);
        EXPECT_TRUE(accion->IsActiva());
        Tick(GestorMovimiento::EN_CURSO);
        EXPECT_FALSE(accion->IsActiva());
    }
}

// The peek rises to the surface, leaves the view on the surface point above the diver once the
// action ends and marks the record; the stop-peek order brings the view back.
TEST_F(AUBucearPrueba, AsomarseYDejarDeAsomarse) {
    Buceando();
    Da(AUBucear::V_ASOMA_BUCEANDO);
    ASSERT_EQ(accion->estado, AUBucear::ASOMANDO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"SubirAqui"});
    Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(accion->asomado, 1);
    EXPECT_EQ(accion->puntoSuperficie.poligono, basin);
    EXPECT_EQ(servicios.llamadas, std::vector<std::string>{"EnfocaPosicion"});
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsMarca & 0x100);
    EXPECT_TRUE(e.p.flagsModos & 0x20);

    Da(AUBucear::V_DESASOMA_BUCEANDO);
    EXPECT_EQ(accion->asomado, 0);
    EXPECT_EQ(servicios.llamadas.back(), "EnfocaPosicion2");
    EXPECT_EQ(servicios.ojo.poligono, basin);
    EXPECT_EQ(servicios.punto[2], 50.0f);
}

// The dive and surfacing bits follow what the motor finds.
TEST_F(AUBucearPrueba, BitsDeBuceoYSalida) {
    struct Caso {
        const char* nombre;
        bool buceando;
        bool encuentra;
        uint32_t bits;
    };
    const Caso casos[] = {
        {"swimming, water below", false, true, 0xA0},
        {"swimming, none", false, false, 0x20},
        {"diving, surface above", true, true, 0x60},
        {"diving, none", true, false, 0x20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.buceando)
            Buceando();
        else
            Nadando();
        motor.poligonoBuceo = c.encuentra ? lecho : nullptr;
        motor.poligonoSalida = c.encuentra ? basin : nullptr;
        EstadoInterfazUnidad e;
        accion->AplicaRepresentacion(e);
        EXPECT_EQ(e.p.flagsModos & 0xE0, c.bits);
    }
}

// The saved block loads back the same; a state out of range or a cut block fails and frees it.
TEST_F(AUBucearPrueba, BloqueGrabado) {
    Buceando();
    Da(AUBucear::V_ASOMA_BUCEANDO);
    Tick(GestorMovimiento::EN_CURSO, Motor::ESTADO_HECHO);
    accion->estado = AUBucear::ASOMANDO;
    const std::vector<uint8_t> bytes = GrabaDatos(*accion);
    AUBucear otra;
    auto s = Lector(bytes);
    ASSERT_EQ(otra.SerializaDatos(0, s.get()), 0);
    EXPECT_EQ(otra.asomado, 1);
    EXPECT_EQ(otra.puntoSuperficie.poligono, basin);
    EXPECT_EQ(otra.escenarioSuperficie, 0);
    EXPECT_EQ(GrabaDatos(otra), bytes);

    std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 3);
    AUBucear cortada;
    auto c = Lector(corto);
    EXPECT_EQ(cortada.SerializaDatos(0, c.get()), 1);
    EXPECT_FALSE(cortada.IsActiva());
    std::vector<uint8_t> malos = bytes;
    PonPalabraBloque(malos, kBytesBaseComando, 8);
    AUBucear tercera;
    auto m = Lector(malos);
    EXPECT_EQ(tercera.SerializaDatos(0, m.get()), 1);
    EXPECT_FALSE(tercera.cargada);
    EXPECT_FALSE(tercera.IsActiva());
}
