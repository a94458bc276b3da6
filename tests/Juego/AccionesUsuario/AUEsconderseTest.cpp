// Hiding and burying: going in, the exits (where the character stood facing away, facing an asked
// heading, or put out by the place at heading 0 when it started hidden), a full or small-only place,
// the stop order, the world lists of a buried character and the saved blocks.
#include "UnidadPrueba.h"

#include "Juego/Geometria/PoligonoSuelo.h"

#include "Juego/AccionesUsuario/AUEsconderse.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscondite.h"

namespace {

// A hiding place that keeps a copy of each exit request it hears.
class LugarPrueba : public BichoEscucha {
public:
    using BichoEscucha::BichoEscucha;
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        BichoEscucha::NotifyEvento(evento, parametro);
        if (evento == AUEsconderse::kEventoSaleHacia || evento == AUEsconderse::kEventoSaleEn)
            salidas.emplace_back(evento, *reinterpret_cast<const SalidaEscondite*>(parametro));
    }
    std::vector<std::pair<int32_t, SalidaEscondite>> salidas;
};

class AUEscondersePrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        accion = CreaAccion<AUEsconderse>("AUEsconderse");
        ASSERT_NE(accion, nullptr);
        lugar = std::make_unique<LugarPrueba>("CAJA_ESCONDITE");
        lugar->pos[0] = 100;
        datos.capacidad = 1;
        lugar->datosTipo = &datos;
        mundo.AddBicho(lugar.get());
        mundo.AplicaColas();
    }
    void TearDown() override {
        QuitaBicho(mundo, lugar.get());
        lugar->datosTipo = nullptr;
        UnidadPrueba::TearDown();
    }
    // Ordered, walked to, turned to and gone in.
    void Entra() {
        Ordena(AUEsconderse::V_ESCONDETE, lugar.get());
        ASSERT_EQ(accion->estado, AUEsconderse::ANDANDO);
        gestor->estado = GestorMovimiento::HECHO;
        Tick();
        ASSERT_EQ(accion->estado, AUEsconderse::GIRANDO);
        Tick();
    }
    std::unique_ptr<LugarPrueba> lugar;
    DatosEscondite datos;
    AUEsconderse* accion = nullptr;
};

} // namespace

// Going in keeps where the character stood; leaving without an angle puts it back there facing the
// other way, with an angle facing that angle. While hidden the action cannot be interrupted.
TEST_F(AUEscondersePrueba, SalidasConYSinAngulo) {
    PoligonoSuelo suelo;
    bicho->poligono = &suelo;
    bicho->pos[0] = 40, bicho->pos[1] = 5;
    bicho->angulo = 0x10000000;
    struct Caso {
        int32_t orden;
        int32_t evento;
        uint32_t angulo;
    };
    for (const Caso c : {Caso{AUEsconderse::V_SAL_DEL_ESCONDITE, AUEsconderse::kEventoSaleEn, 0x90000000u},
                         Caso{AUEsconderse::V_SAL_DE_VEHICULO, AUEsconderse::kEventoSaleEn, 0x90000000u},
                         Caso{AUEsconderse::V_SAL_DEL_ESCONDITE_CON_ANGULO, AUEsconderse::kEventoSaleHacia, 0x1234u}}) {
        SCOPED_TRACE(c.orden);
        lugar->salidas.clear();
        Entra();
        ASSERT_EQ(accion->estado, AUEsconderse::ESCONDIDO);
        EXPECT_EQ(lugar->eventos.back(), std::make_pair(AUEsconderse::kEventoEntra, intptr_t(bicho.get())));
        EXPECT_FALSE(accion->IsInterrumpible());
        EstadoInterfazUnidad e;
        accion->AplicaRepresentacion(e);
        EXPECT_EQ(e.escondite, lugar.get());
        EXPECT_TRUE(e.p.flagsSituacion & 0x40000u);
        Orden o;
        o.tipo = c.orden;
        o.SetPalabra(0, 0x1234);
        Ordena(o);
        EXPECT_EQ(accion->estado, AUEsconderse::REPOSO);
        ASSERT_EQ(lugar->salidas.size(), 1u);
        EXPECT_EQ(lugar->salidas[0].first, c.evento);
        EXPECT_EQ(lugar->salidas[0].second.bicho, bicho.get());
        EXPECT_EQ(lugar->salidas[0].second.angulo, c.angulo);
        if (c.evento == AUEsconderse::kEventoSaleEn) {
            EXPECT_EQ(lugar->salidas[0].second.sitio.x, 40);
            EXPECT_EQ(lugar->salidas[0].second.sitio.poligono, &suelo);
        }
        gestor->estado = GestorMovimiento::EN_CURSO;
    }
    bicho->poligono = nullptr;
}

// Started hidden by the unit's message: events 228 and 137, no position kept, and leaving without
// an angle lets the place put the character out by itself at heading 0.
TEST_F(AUEscondersePrueba, EscondidoAlEmpezarSaleConRumboCero) {
    accion->OnMensaje(AUEsconderse::kMensajeEscondido, reinterpret_cast<intptr_t>(lugar.get()));
    ASSERT_EQ(accion->estado, AUEsconderse::ESCONDIDO);
    EXPECT_EQ(lugar->Cuenta(AUEsconderse::kEventoEscondidoAlEmpezar), 1);
    EXPECT_EQ(lugar->Cuenta(AUEsconderse::kEventoEntra), 1);
    accion->OnEvento([] {
        Orden o;
        o.tipo = AUEsconderse::V_SAL_DEL_ESCONDITE;
        return o;
    }());
    ASSERT_EQ(lugar->salidas.size(), 1u);
    EXPECT_EQ(lugar->salidas[0].first, AUEsconderse::kEventoSaleHacia);
    EXPECT_EQ(lugar->salidas[0].second.angulo, 0u);
}

// A full place refuses the character (gesture 5) and the action ends outside; a small-only place
// refuses an ordinary character at the order and takes a small one; a place that becomes
// small-only on the way ends the walk.
TEST_F(AUEscondersePrueba, LugarLlenoOSoloCanijos) {
    datos.ocupantes = 1;
    Entra();
    EXPECT_EQ(accion->estado, AUEsconderse::REPOSO);
    EXPECT_EQ(accion->gestoRetrato, 5);
    EXPECT_EQ(lugar->Cuenta(AUEsconderse::kEventoEntra), 0);
    datos.ocupantes = 0;

    datos.soloCanijos = 1;
    gestor->estado = GestorMovimiento::EN_CURSO;
    Ordena(AUEsconderse::V_ESCONDETE, lugar.get());
    EXPECT_EQ(accion->estado, AUEsconderse::REPOSO);
    bicho->flagsEstado |= AUEsconderse::kCanijo;
    Entra();
    EXPECT_EQ(accion->estado, AUEsconderse::ESCONDIDO);
    Ordena(AUEsconderse::V_SAL_DEL_ESCONDITE);
    bicho->flagsEstado &= ~AUEsconderse::kCanijo;
    datos.soloCanijos = 0;

    gestor->estado = GestorMovimiento::EN_CURSO;
    Ordena(AUEsconderse::V_ESCONDETE, lugar.get());
    datos.soloCanijos = 1;
    Tick();
    EXPECT_EQ(accion->estado, AUEsconderse::REPOSO);
}

// A place that asks to crouch: the posture changes before going in.
TEST_F(AUEscondersePrueba, AgacharseAntesDeEntrar) {
    datos.agacharse = 1;
    Entra();
    EXPECT_EQ(accion->estado, AUEsconderse::AGACHANDOSE);
    EXPECT_EQ(gestor->Cuenta(GestorMovimiento::CAMBIA_POSTURA), 1);
    Tick();
    EXPECT_EQ(accion->estado, AUEsconderse::ESCONDIDO);
}

// The stop order in posture NORMAL aborts the walk and ends when the movement stops; crouched it
// ends at once.
TEST_F(AUEscondersePrueba, OrdenDeParar) {
    Ordena(AUEsconderse::V_ESCONDETE, lugar.get());
    Ordena(AccionCuerpoACuerpo::kOrdenDejaDeIr);
    EXPECT_EQ(accion->estado, AUEsconderse::PARANDO);
    EXPECT_EQ(gestor->abortos, 1);
    Tick();
    EXPECT_EQ(accion->estado, AUEsconderse::PARANDO);
    gestor->estado = GestorMovimiento::PARADO;
    Tick();
    EXPECT_EQ(accion->estado, AUEsconderse::REPOSO);
}

// The saved block comes back whole; a place that is gone or a state out of range fails the load.
TEST_F(AUEscondersePrueba, BloqueGrabado) {
    Entra();
    const std::vector<uint8_t> bloque = GrabaDatos(*accion);
    AUEsconderse copia;
    ASSERT_EQ(copia.SerializaDatos(0, Lector(bloque).get()), 0);
    EXPECT_EQ(copia.estado, AUEsconderse::ESCONDIDO);
    EXPECT_EQ(copia.escondido, 1);
    EXPECT_EQ(copia.GetVictima(), lugar.get());
    EXPECT_EQ(GrabaDatos(copia), bloque);
    const std::vector<uint8_t> malo = ConEstado(bloque, 6);
    AUEsconderse otra;
    EXPECT_EQ(otra.SerializaDatos(0, Lector(malo).get()), 1);
    EXPECT_EQ(otra.estado, AUEsconderse::REPOSO);
    QuitaBicho(mundo, lugar.get());
    AUEsconderse sinLugar;
    EXPECT_EQ(sinLugar.SerializaDatos(0, Lector(bloque).get()), 1);
    EXPECT_EQ(sinLugar.escondido, 0);
    mundo.AddBicho(lugar.get());
    mundo.AplicaColas();
}

namespace {

class AUEnterrarsePrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        accion = CreaAccion<AUEnterrarse>("AUEnterrarse");
        ASSERT_NE(accion, nullptr);
        mundo.AddBichoAListas(bicho.get(), AUEnterrarse::kListas);
        mundo.AplicaColas();
    }
    void Entierra() {
        Orden o;
        o.tipo = AUEnterrarse::V_ENTIERRATE;
        o.SetFloat(0, 50);
        Ordena(o);
        ASSERT_EQ(accion->estado, AUEnterrarse::ANDANDO);
    }
    uint32_t Listas() {
        mundo.AplicaColas();
        return bicho->listasMundo & AUEnterrarse::kListas;
    }
    AUEnterrarse* accion = nullptr;
};

} // namespace

// Buried, the character leaves lists 4 and 8 and comes back on leaving the hole; one that had bit
// 0x4 of flagsEstado during its walk is neither taken out nor put back.
TEST_F(AUEnterrarsePrueba, ListasDelEnterrado) {
    ASSERT_EQ(Listas(), AUEnterrarse::kListas);
    for (bool marcado : {false, true}) {
        SCOPED_TRACE(marcado);
        gestor->estado = GestorMovimiento::EN_CURSO;
        Entierra();
        if (marcado) bicho->flagsEstado |= AUEnterrarse::kMarcado;
        Tick();
        bicho->flagsEstado &= ~AUEnterrarse::kMarcado;
        EXPECT_EQ(accion->yaMarcado, marcado ? 1 : 0);
        gestor->estado = GestorMovimiento::HECHO;
        Tick();
        EXPECT_EQ(accion->estado, AUEnterrarse::CAVANDO);
        EXPECT_FALSE(accion->IsInterrumpible());
        FinAnim();
        Tick();
        EXPECT_EQ(accion->estado, AUEnterrarse::ENTERRADO);
        EXPECT_EQ(accion->enterrado, 1);
        EXPECT_EQ(Listas(), marcado ? AUEnterrarse::kListas : 0u);
        EstadoInterfazUnidad e;
        accion->AplicaRepresentacion(e);
        EXPECT_TRUE(e.p.flagsSituacion & 0x80000u);
        Ordena(AUEnterrarse::V_SAL_DEL_HOYO);
        EXPECT_EQ(accion->estado, AUEnterrarse::REPOSO);
        EXPECT_EQ(Listas(), AUEnterrarse::kListas);
    }
}

// A digging animation stopped before its end ends the action without burying.
TEST_F(AUEnterrarsePrueba, CavarInterrumpido) {
    Entierra();
    gestor->estado = GestorMovimiento::HECHO;
    Tick();
    reproductor->estado = ReproductorAnim::PARADA;
    Tick();
    EXPECT_EQ(accion->estado, AUEnterrarse::REPOSO);
    EXPECT_EQ(accion->enterrado, 0);
    EXPECT_EQ(Listas(), AUEnterrarse::kListas);
}

// A point the movement manager will not walk to is refused with the gesture: the character is
// neither walking nor buried and stays in its lists.
TEST_F(AUEnterrarsePrueba, PuntoInalcanzableSeRechaza) {
    gestor->respuesta = 1;
    Orden o;
    o.tipo = AUEnterrarse::V_ENTIERRATE;
    o.SetFloat(0, 50);
    Ordena(o);
    EXPECT_EQ(accion->estado, AUEnterrarse::REPOSO);
    EXPECT_EQ(accion->enterrado, 0);
    EXPECT_EQ(accion->gestoRetrato, 5);
    EXPECT_EQ(bicho->accionEnCurso, 0);
    EXPECT_EQ(Listas(), AUEnterrarse::kListas);
}

// The saved block comes back whole; a state out of range fails the load.
TEST_F(AUEnterrarsePrueba, BloqueGrabado) {
    Entierra();
    const std::vector<uint8_t> bloque = GrabaDatos(*accion);
    AUEnterrarse copia;
    ASSERT_EQ(copia.SerializaDatos(0, Lector(bloque).get()), 0);
    EXPECT_EQ(copia.estado, AUEnterrarse::ANDANDO);
    EXPECT_EQ(copia.posHoyo.x, 50);
    EXPECT_EQ(GrabaDatos(copia), bloque);
    AUEnterrarse otra;
    EXPECT_EQ(otra.SerializaDatos(0, Lector(ConEstado(bloque, 5)).get()), 1);
    EXPECT_EQ(otra.estado, AUEnterrarse::REPOSO);
    EXPECT_EQ(otra.cargada, 0);
}
