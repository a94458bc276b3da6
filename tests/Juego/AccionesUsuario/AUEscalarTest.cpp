// Crossing walls, ledges and fences: the side walked to and the link from it, standing up before
// a ledge or a fence, the crossing's end, the grip running out, the vault's noise, the orders a
// ledge climb swallows and the saved blocks with their damaged forms.
#include "Juego/Geometria/SectoresFuente.h"
#include "PruebaCruces.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUEscalar.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Sonidos/GestorRuidos.h"

namespace {

// A low floor beside a raised one, and a third floor apart from both.
const char* const kFuenteMuroCruce = "NOMBRE MURO\n"
                                     "V 0 0\nV 100 0\nV 200 0\nV 0 100\nV 100 100\nV 200 100\n"
                                     "V 400 0\nV 500 0\nV 400 100\nV 500 100\n"
                                     "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 1 2 5 4 ALTURA 60 FLAGS TRANSITABLE\n"
                                     "POLIGONO 6 7 9 8 ALTURA 0 FLAGS TRANSITABLE\n";

template <class T> class PruebaMuro : public PruebaCruce<T> {
public:
    explicit PruebaMuro(const char* clase) : PruebaCruce<T>(clase) {}
    void SetUp() override {
        tabla = CargaFuenteSector(kFuenteMuroCruce);
        ASSERT_NE(tabla, nullptr);
        bajo = tabla->GetSector(0)->GetPoligono(0);
        alto = tabla->GetSector(0)->GetPoligono(1);
        aparte = tabla->GetSector(0)->GetPoligono(2);
        PruebaCruce<T>::SetUp();
        this->mundo.tablaSectores = tabla.get();
    }
    void TearDown() override {
        PruebaCruce<T>::TearDown();
        this->mundo.tablaSectores = nullptr;
    }
    // Order tipo with side 1 on the first polygon and side 2 on the second.
    void Cruza(int32_t tipo, PoligonoSuelo* uno, PoligonoSuelo* dos, int32_t valor = 0) {
        Orden o = this->OrdenTipo(tipo, valor);
        this->PonPunto(o, 0, 90, 50, 0, uno);
        this->PonPunto(o, 16, 110, 50, 60, dos);
        this->Ordena(o);
    }
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* bajo = nullptr;
    PoligonoSuelo* alto = nullptr;
    PoligonoSuelo* aparte = nullptr;
};

class AUEscalarPrueba : public PruebaMuro<AUEscalar> {
public:
    AUEscalarPrueba() : PruebaMuro<AUEscalar>("AUEscalar") {}
};

class AUEncaramarsePrueba : public PruebaMuro<AUEncaramarse> {
public:
    AUEncaramarsePrueba() : PruebaMuro<AUEncaramarse>("AUEncaramarse") {}
};

class AUSaltarVallaPrueba : public PruebaCruce<AUSaltarValla> {
public:
    AUSaltarVallaPrueba() : PruebaCruce<AUSaltarValla>("AUSaltarValla") {}
    void SetUp() override {
        PruebaCruce<AUSaltarValla>::SetUp();
        mundo.gestorRuidos = &ruidos;
        ruidos.Init();
        RegistraBichos(mundo, {&valla});
    }
    void TearDown() override {
        ruidos.QuitaTodos();
        mundo.gestorRuidos = nullptr;
        PruebaCruce<AUSaltarValla>::TearDown();
    }
    void Salta(PoligonoSuelo* uno, PoligonoSuelo* dos) {
        Orden o = OrdenTipo(AUSaltarValla::V_SALTA_VALLA);
        o.SetRef(0, &valla);
        PonPunto(o, 8, 10, 0, 0, uno);
        PonPunto(o, 28, -10, 0, 0, dos);
        Ordena(o);
    }
    GestorRuidos ruidos;
    Bicho valla{"VALLA_PRUEBA"};
    PoligonoSuelo delante, detras;
};

} // namespace

// The link is the one from the side walked to toward the other side's polygon; a side with no link
// toward the other is refused with the refusal gesture.
TEST_F(AUEscalarPrueba, EnlaceDesdeElLadoElegido) {
    struct Caso {
        const char* nombre;
        int32_t elegir;
        bool unido;
        int32_t gesto;
    };
    const Caso casos[] = {
        {"side 1", 0, true, 2},
        {"side 2", 1, true, 2},
        {"no link", 0, false, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gestor->elegir = c.elegir;
        Cruza(AUEscalar::V_ESCALA_MURO, bajo, c.unido ? alto : aparte);
        EXPECT_EQ(accion->gestoRetrato, c.gesto);
        if (!c.unido) {
            EXPECT_FALSE(accion->IsActiva());
            EXPECT_EQ(accion->arista, nullptr);
            continue;
        }
        ASSERT_EQ(accion->estado, AUEscalar::ANDANDO);
        EXPECT_EQ(accion->arista, c.elegir == 0 ? bajo->FindAristaHacia(alto) : alto->FindAristaHacia(bajo));
        accion->Terminar(TERMINA_PROPIA);
    }
    // Orders 51 and 52 have no effect.
    Orden o = OrdenTipo(51);
    EXPECT_FALSE(accion->OnEvento(o));
}

// A crouching character climbs a wall at once, but stands up before a ledge; the motor gets the link.
TEST_F(AUEscalarPrueba, MuroDesdeAgachadoSinLevantarse) {
    bicho->tipoMotor = 11;
    Cruza(AUEscalar::V_ESCALA_MURO, bajo, alto);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUEscalar::CRUZANDO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"CogerMuro"});
    EXPECT_EQ(motor.args.v[0], reinterpret_cast<intptr_t>(bajo->FindAristaHacia(alto)));
    EXPECT_FALSE(accion->IsInterrumpible());
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.escalandoMuro, 1u);
    // Still on the wall the action stays; off it, it ends.
    bicho->tipoMotor = 2;
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_TRUE(accion->IsActiva());
    bicho->tipoMotor = 1;
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
}

TEST_F(AUEncaramarsePrueba, CornisaSeLevantaAntes) {
    bicho->tipoMotor = 11;
    Cruza(AUEncaramarse::V_ENCARAMATE, bajo, alto);
    EXPECT_EQ(accion->gestoRetrato, 0);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUEncaramarse::LEVANTANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::CAMBIA_POSTURA);
    EXPECT_EQ(gestor->ordenes.back().postura, 0);
    EXPECT_TRUE(motor.ops.empty());
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(motor.ops.empty());
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUEncaramarse::CRUZANDO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"SaltitoA"});
    EXPECT_EQ(motor.args.v[1], 0);
    EXPECT_EQ(motor.args.v[2], 0);
    bicho->tipoMotor = 10;
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_TRUE(accion->IsActiva());
    bicho->tipoMotor = 1;
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
}

// While the ledge climb runs, a walk order is swallowed; a second climb order restarts the approach
// unless the crossing is under way. A ledge without a link ends without a gesture.
TEST_F(AUEncaramarsePrueba, TragaOrdenesMientrasCorre) {
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsAcciones & 0x200);
    Cruza(AUEncaramarse::V_ENCARAMATE, bajo, alto);
    ASSERT_EQ(unidad->accionActual, accion);
    const size_t antes = gestor->ordenes.size();
    Orden andar = OrdenTipo(20);
    PonPunto(andar, 0, 10, 10, 0, bajo);
    Ordena(andar);
    EXPECT_EQ(unidad->accionActual, accion);
    EXPECT_EQ(gestor->ordenes.size(), antes);
    Cruza(AUEncaramarse::V_ENCARAMATE, bajo, alto);
    EXPECT_EQ(gestor->ordenes.size(), antes + 1);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUEncaramarse::CRUZANDO);
    Cruza(AUEncaramarse::V_ENCARAMATE, bajo, alto);
    EXPECT_EQ(gestor->ordenes.size(), antes + 1);
    EXPECT_EQ(accion->estado, AUEncaramarse::CRUZANDO);
    accion->Terminar(TERMINA_PROPIA);
    Cruza(AUEncaramarse::V_ENCARAMATE, bajo, aparte);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(accion->gestoRetrato, 0);
}

// The grip running out on the wall gets the character off through the motor; the action ends once
// the motor has stopped.
TEST_F(AUEscalarPrueba, SinAgarreSeBaja) {
    Cruza(AUEscalar::V_ESCALA_MURO, bajo, alto);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUEscalar::CRUZANDO);
    motor.ops.clear();
    unidad->Mensaje(AUEscalar::kMensajeAgarre, 0);
    EXPECT_EQ(accion->estado, AUEscalar::PARANDO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"SalirActividad"});
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_TRUE(accion->IsActiva());
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
    // Ended from outside while crossing, the motor lets go of the wall.
    Cruza(AUEscalar::V_ESCALA_MURO, bajo, alto);
    Tick(GestorMovimiento::HECHO);
    motor.ops.clear();
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"SalirEscala"});
}

// The saved link loads back; a state out of range or a link outside the sectors fails the load.
TEST_F(AUEscalarPrueba, BloqueGrabado) {
    Cruza(AUEscalar::V_ESCALA_MURO, bajo, alto);
    const std::vector<uint8_t> bytes = GrabaDatos(*accion);
    AUEscalar otra;
    auto r = Lector(bytes);
    ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
    EXPECT_EQ(otra.arista, accion->arista);
    EXPECT_EQ(otra.estado, AUEscalar::ANDANDO);
    EXPECT_EQ(GrabaDatos(otra), bytes);
    // A state out of range, a polygon outside the sector or an edge outside the polygon.
    const size_t enlace = bytes.size() - 12;
    const struct {
        size_t desplazamiento;
        int32_t valor;
    } danos[] = {{kBytesBaseComando, -1}, {kBytesBaseComando, 6}, {enlace, 99}, {enlace + 8, 50}};
    for (const auto& d : danos) {
        SCOPED_TRACE(d.desplazamiento * 1000 + size_t(d.valor));
        std::vector<uint8_t> malos = bytes;
        PonPalabraBloque(malos, d.desplazamiento, d.valor);
        AUEscalar tercera;
        auto m = Lector(malos);
        EXPECT_EQ(tercera.SerializaDatos(0, m.get()), 1);
        EXPECT_FALSE(tercera.cargada);
        EXPECT_FALSE(tercera.IsActiva());
        EXPECT_EQ(tercera.arista, nullptr);
    }
}

// A vault raises one noise of kind SAHI when the motor finishes it; a failed vault raises none.
TEST_F(AUSaltarVallaPrueba, UnSaltoUnRuido) {
    for (int32_t fin : {Motor::ESTADO_HECHO, Motor::ESTADO_FALLIDO}) {
        SCOPED_TRACE(fin);
        ruidos.QuitaTodos();
        motor.ops.clear();
        Salta(&delante, &detras);
        ASSERT_EQ(accion->estado, AUSaltarValla::ANDANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUSaltarValla::SALTANDO);
        EXPECT_EQ(motor.ops, std::vector<std::string>{"SaltarBaranda"});
        EXPECT_EQ(motor.args.v[0], reinterpret_cast<intptr_t>(&valla));
        EXPECT_FALSE(accion->IsInterrumpible());
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        EXPECT_TRUE(ruidos.GetNuevos().empty());
        Tick(GestorMovimiento::HECHO, fin);
        EXPECT_FALSE(accion->IsActiva());
        if (fin == Motor::ESTADO_HECHO) {
            ASSERT_EQ(ruidos.GetNuevos().size(), 1u);
            EXPECT_EQ(ruidos.GetNuevos()[0]->clave, IdCuatroLetras("SAHI"));
            EXPECT_EQ(ruidos.GetNuevos()[0]->fuente, bicho.get());
        } else {
            EXPECT_TRUE(ruidos.GetNuevos().empty());
        }
        Tick(GestorMovimiento::HECHO, fin);
        EXPECT_LE(ruidos.GetNuevos().size(), 1u);
    }
}

// With both sides on the floor the better one is chosen, side 2 first; with one, the walk goes
// straight there; a crouching vaulter stands up first.
TEST_F(AUSaltarVallaPrueba, LadosYLevantarse) {
    Salta(&delante, &detras);
    ASSERT_EQ(gestor->candidatos.size(), 2u);
    EXPECT_EQ(gestor->candidatos[0].poligono, &detras);
    EXPECT_EQ(gestor->candidatos[1].poligono, &delante);
    accion->Terminar(TERMINA_PROPIA);
    gestor->candidatos.clear();
    Salta(&delante, nullptr);
    EXPECT_TRUE(gestor->candidatos.empty());
    EXPECT_EQ(gestor->ordenes.back().destino.poligono, &delante);
    bicho->tipoMotor = 11;
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUSaltarValla::LEVANTANDO);
    EXPECT_TRUE(motor.ops.empty());
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"SaltarBaranda"});
    accion->Terminar(TERMINA_PROPIA);
    // Without a fence nothing happens; a refused walk ends.
    Orden sin = OrdenTipo(AUSaltarValla::V_SALTA_VALLA);
    Ordena(sin);
    EXPECT_FALSE(accion->IsActiva());
    gestor->respuesta = 1;
    Salta(nullptr, &detras);
    EXPECT_FALSE(accion->IsActiva());
}

// The fence loads back by name; a fence no longer in the world fails the load.
TEST_F(AUSaltarVallaPrueba, BloqueGrabado) {
    Salta(&delante, &detras);
    const std::vector<uint8_t> bytes = GrabaDatos(*accion);
    AUSaltarValla otra;
    auto r = Lector(bytes);
    ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
    EXPECT_EQ(otra.valla, &valla);
    QuitaBicho(mundo, &valla);
    AUSaltarValla tercera;
    auto m = Lector(bytes);
    EXPECT_EQ(tercera.SerializaDatos(0, m.get()), 1);
    EXPECT_FALSE(tercera.IsActiva());
    EXPECT_EQ(tercera.valla, nullptr);
}
