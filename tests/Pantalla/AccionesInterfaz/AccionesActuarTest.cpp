// The act-on action: its cursor and order over a door, an item, a hiding place and the floor, the
// carrying character's narrower choice, the stop orders and its saved words.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesActuar.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/StreamsGrabacion.h"
#include "comun/PanelQueGuarda.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using PanelOrdenesActuar = PanelQueGuarda<SubInterfaz>;

struct AccionesActuar : ::testing::Test {
    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    PanelOrdenesActuar panel;
    Sector sector;
    PoligonoSuelo suelo, agua;
    Bicho comando{"COMANDO"}, puerta{"PU_CASETA"}, botiquin{"BOTIQUIN1"}, escondite{"ZANJA"};
    EstadoInterfazUnidad estado;
    DatosPuerta datosPuerta;
    DatosEscondite datosEscondite;
    InfoPuntero info;
    EventoInput evento;
    AIActuar actuar;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        supra.gestorInterfaz->subInterfazActiva = &panel;
        suelo.Init(&sector, 0, 0);
        suelo.flags = PoligonoSuelo::kTransitable;
        agua.Init(&sector, 1, 0);
        agua.flags = PoligonoSuelo::kTransitable;
        agua.tipoSuelo = 2;
        comando.interfaz = &estado;
        comando.tipoMotor = FST_ANDANDO;
        // He may use doors and hiding places (bits 2 and 5 of his use word) and pick up kits.
        estado.p.flagsAcciones = 0x4 | 0x20;
        estado.p.mascaraObjetos = 0x100;
        // A shut, unlocked door of kind 0 that takes users of bit 2.
        puerta.tipo = TPB_PUERTA;
        puerta.flagsB = 0x4;
        datosPuerta.abiertaFija = 0;
        datosPuerta.cerradaEntera = 0;
        puerta.datosTipo = &datosPuerta;
        // A kit with no grid size of its own.
        botiquin.flagsC = 0x100;
        escondite.tipo = ComporEscondite::kTipo;
        escondite.flagsB = 0x20;
        datosEscondite.capacidad = 1;
        escondite.datosTipo = &datosEscondite;
        info.poligono = &suelo;
        info.mundo[0] = 730, info.mundo[1] = 150, info.mundo[2] = 0;
        ASSERT_EQ(actuar.Init(), 0);
    }
    void TearDown() override {
        comando.interfaz = nullptr;
        puerta.datosTipo = nullptr;
        escondite.datosTipo = nullptr;
        g_SupraInterfaz = anterior;
    }
    // The one order the click gave; type 0 for none.
    Orden Clic(uint32_t codigo) {
        panel.recibidas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.info = &info;
        actuar.OnRaton(m, &comando);
        EXPECT_LE(panel.recibidas.size(), 1u);
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
};

} // namespace

// What lies under the pointer gives the cursor and the order of a click on it: the door its door
// cursor and the passage (43), the kit the pick-up cursor and order (44), the hiding place its own
// (194), the floor the default arrow and a walk (20) or, in deep water for a swimmer, a swim (74).
// The owner himself, or a thing his words do not reach, is the floor under it.
TEST_F(AccionesActuar, CadaCosaDaSuCursorYSuOrden) {
    EXPECT_EQ(IndiceCursor("Puerta1"), 60);
    EXPECT_EQ(IndiceCursor("Coger1"), 16);
    struct Caso {
        const char* nombre;
        Bicho* bajo;
        PoligonoSuelo* poligono;
        uint32_t habilidades;
        const char* cursor;
        int32_t orden;
    } casos[] = {
        {"door", &puerta, &suelo, 0, "Puerta1", 43},
        {"kit", &botiquin, &suelo, 0, "Coger1", 44},
        {"hiding place", &escondite, &suelo, 0, "Esconde0", 194},
        {"floor", nullptr, &suelo, 0, "FlechaB", V_VETE_A_PUNTO},
        {"water, no swimmer", nullptr, &agua, 0, "FlechaB", V_VETE_A_PUNTO},
        {"water, a swimmer", nullptr, &agua, 0x4, "Nadar0", V_NADA_A_PUNTO},
        {"himself", &comando, &suelo, 0, "FlechaB", V_VETE_A_PUNTO},
        {"nothing at all", nullptr, nullptr, 0, "FlechaB", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        info.bicho = c.bajo;
        info.poligono = c.poligono;
        estado.p.flagsModos = c.habilidades;
        EXPECT_EQ(actuar.GetCursor(info, &comando), IndiceCursor(c.cursor));
        const Orden o = Clic(514);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo == 0) continue;
        if (c.bajo && c.bajo != &comando) {
            EXPECT_EQ(o.GetRef<Bicho>(0), c.bajo);
        } else {
            EXPECT_FLOAT_EQ(o.GetFloat(0), 730.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), c.poligono);
        }
        // Only a swim lets go of the armed action after it.
        EXPECT_EQ(panel.solturas.back(), o.tipo == V_NADA_A_PUNTO ? 1 : 0);
    }
    // A kit his pick-up word does not name is no target; a double click marks the order.
    botiquin.flagsC = 0x200;
    EXPECT_FALSE(actuar.IsAplicable(&botiquin, &comando));
    info.bicho = &puerta;
    info.poligono = &suelo;
    EXPECT_EQ(Clic(520).valor, 1);
}

// The door's state picks its cursor: a lockable door shows the lockpick to one who may force locks
// and the shut door to one who may not, whose click then gives nothing; a door his use word does
// not name is the plain arrow; a full hiding place says so.
TEST_F(AccionesActuar, LasCerradurasYLosSitiosLlenosCambianElCursor) {
    info.bicho = &puerta;
    datosPuerta.forzable = 1;
    EXPECT_EQ(actuar.GetCursor(info, &comando), IndiceCursor("PuertaC"));
    estado.SetBit(30);
    EXPECT_EQ(actuar.GetCursor(info, &comando), IndiceCursor("Ganzua"));
    datosPuerta.forzable = 0;
    datosPuerta.forzableAhora = 1;
    EXPECT_EQ(actuar.GetCursor(info, &comando), IndiceCursor("PuertaC"));
    EXPECT_EQ(Clic(514).tipo, 0);
    datosPuerta.forzableAhora = 0;
    estado.p.flagsAcciones = 0x20;
    EXPECT_FALSE(actuar.IsAplicable(&puerta, &comando));

    info.bicho = &escondite;
    datosEscondite.ocupantes = 1;
    EXPECT_EQ(actuar.GetCursor(info, &comando), IndiceCursor("NEsconde0"));
    EXPECT_EQ(Clic(514).tipo, 0);
    // Already hidden: the click anywhere takes him out.
    estado.p.flagsSituacion |= 1u << 18;
    EXPECT_EQ(actuar.GetCursor(info, &comando), IndiceCursor("FlechaB"));
    EXPECT_EQ(Clic(514).tipo, V_SAL_DEL_ESCONDITE);
}

// Carrying something, only doors, interior doors and places for a body are targets; an item is not.
TEST_F(AccionesActuar, QuienLlevaAlgoSoloPasaPuertas) {
    comando.tipoMotor = FST_LLEVANDO_ALGO;
    EXPECT_TRUE(actuar.IsAplicable(&puerta, &comando));
    EXPECT_FALSE(actuar.IsAplicable(&botiquin, &comando));
    botiquin.flagsB = 1u << 25;
    EXPECT_TRUE(actuar.IsAplicable(&botiquin, &comando));
    comando.tipoMotor = FST_TUMBADO;
    EXPECT_FALSE(actuar.IsAplicable(&puerta, &comando));
}

// The right button never disarms it; its release gives the stop order of the owner's state.
TEST_F(AccionesActuar, ElBotonDerechoParaSegunElEstado) {
    EXPECT_FALSE(actuar.TerminaConBotonDerecho(&comando));
    struct Caso {
        uint32_t estadoFisico, situacion;
        int32_t orden;
    } casos[] = {
        {FST_ANDANDO, 0, V_DEJA_DE_IR},
        {FST_ANDANDO, 1u << 12, V_DEJA_DE_APUNTAR_POR_TRANSFER},
        {FST_ANDANDO, 1u << 9, V_DEJA_DE_ASOMARTE},
        {FST_PASANDO_CANALON, 0, V_DEJA_CANALON},
        {FST_ANDANDO, 1u << 18, V_SAL_DEL_ESCONDITE},
        {FST_ANDANDO, 1u << 19, V_SAL_DEL_HOYO},
        {FST_CAYENDO, 0, 0},
        {FST_ESCALANDO_MURO, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estadoFisico << " " << c.situacion);
        comando.tipoMotor = c.estadoFisico;
        estado.p.flagsSituacion = c.situacion;
        EXPECT_EQ(Clic(518).tipo, c.orden);
    }
}

// The initialised byte, then the default cursor, the second word, the walk and stop orders, the
// target mask and the right-button byte; a load clears them first and a cut record fails.
TEST_F(AccionesActuar, LaConfiguracionSeGuarda) {
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(actuar.Serializa(1, &w), 0);
    ASSERT_EQ(w.GetTamano(), 22);
    const std::vector<uint8_t> bytes(w.GetDatos(), w.GetDatos() + w.GetTamano());
    EXPECT_EQ(bytes[0], 1);
    const uint8_t esperados[] = {1, 1, 20, 21, 0};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(bytes[1 + 4 * i], esperados[i]) << i;
    EXPECT_EQ(bytes[21], 0);

    AIActuar leida;
    leida.mascaraObjetivo = 7;
    auto r = Lector(bytes);
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    EXPECT_EQ(leida.cursorDefecto, 1);
    EXPECT_EQ(leida.ordenAndar, 20);
    EXPECT_EQ(leida.ordenParar, 21);
    EXPECT_EQ(leida.mascaraObjetivo, 0u);
    EXPECT_EQ(r->GetRestante(), 0);
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12));
    EXPECT_EQ(leida.Serializa(0, corto.get()), 1);
}

namespace {

// The crowd character's act-on action next to the fixture's: his own click and a door, a ladder,
// a ladder access, a vehicle, a radio and an interior door to use.
struct ActuarSobre : AccionesActuar {
    AIActuarSobre sobre;
    Bicho escala{"ESCALA1"}, acceso{"ACCESO1"}, coche{"COCHE1"}, radio{"RADIO1"}, interior{"PUERTA_INT"};
    Bicho caja{"CAJA1"};
    DatosPuertaSector datosInterior;

    void SetUp() override {
        AccionesActuar::SetUp();
        ASSERT_EQ(sobre.Init(), 0);
        escala.tipo = TPB_ESCALA;
        acceso.tipo = TPB_ACCESOESCALA;
        coche.tipo = TPB_VEHICULO;
        radio.tipo = 57;
        interior.tipo = TPB_PUERTASECTOR;
        interior.datosTipo = &datosInterior;
    }
    void TearDown() override {
        interior.datosTipo = nullptr;
        AccionesActuar::TearDown();
    }
    Orden ClicSobre(uint32_t codigo) {
        panel.recibidas.clear();
        evento.tipo = codigo;
        MensajeRaton m;
        m.evento = &evento;
        m.info = &info;
        sobre.OnRaton(m, &comando);
        EXPECT_LE(panel.recibidas.size(), 1u);
        return panel.recibidas.empty() ? Orden{} : panel.recibidas.back();
    }
};

} // namespace

// Each kind of target gives its cursor and order to the character whose words let him use it; a
// vehicle without the boarding bit or a radio without the use-word bit is no target, and the
// click on it walks to the point under the pointer.
TEST_F(ActuarSobre, CadaObjetivoDaSuCursorYSuOrden) {
    struct Caso {
        const char* nombre;
        Bicho* bajo;
        uint32_t monta, uso;
        const char* cursor;
        int32_t orden;
    } casos[] = {
        {"door", &puerta, 0, 0, "Puerta1", 43},
        {"ladder", &escala, 0, 0, "UEscala0", 63},
        {"ladder access", &acceso, 0, 0, "UEscala0", 64},
        {"vehicle, may board", &coche, 1u << 31, 0, "VehicT1", 27},
        {"vehicle, may not", &coche, 0, 0, "FlechaB", V_VETE_A_PUNTO},
        {"radio, may use", &radio, 0, 1u << 23, "Usar1", 221},
        {"radio, may not", &radio, 0, 0, "FlechaB", V_VETE_A_PUNTO},
        {"an item", &botiquin, 0, 0, "FlechaB", V_VETE_A_PUNTO},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        info.bicho = c.bajo;
        estado.p.permisosConduccion = c.monta;
        estado.p.flagsAcciones = 0x4 | c.uso;
        EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor(c.cursor));
        const Orden o = ClicSobre(514);
        EXPECT_EQ(o.tipo, c.orden);
        if (o.tipo == V_VETE_A_PUNTO) {
            EXPECT_FLOAT_EQ(o.GetFloat(0), 730.0f);
            EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), &suelo);
        } else {
            EXPECT_EQ(o.GetRef<Bicho>(0), c.bajo);
        }
    }
    // Whatever his act-on list names is a target for the act-on order, before its own type's; the
    // cursor keeps the type's and is the use cursor for a thing of no other kind.
    estado.actuables.Add(&escala);
    info.bicho = &escala;
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("UEscala0"));
    EXPECT_EQ(ClicSobre(520).tipo, 341);
    EXPECT_EQ(ClicSobre(520).valor, 1);
    estado.actuables.Add(&botiquin);
    info.bicho = &botiquin;
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("Usar1"));
    EXPECT_EQ(ClicSobre(514).tipo, 341);
    // A thing whose drivable kinds meet his boarding word shows its compartment's cursor.
    estado.p.permisosConduccion = 0x10;
    caja.flagsC = 0x10;
    info.bicho = &caja;
    EXPECT_TRUE(sobre.IsAplicable(&caja, &comando));
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("VehicT1"));
}

// A locked door opens with keys only for one who may use them; a lockable interior door shows the
// lockpick and is forced by one who may force locks, and gives nothing to one who may not.
TEST_F(ActuarSobre, CerradurasYLlaves) {
    info.bicho = &puerta;
    datosPuerta.cerradaMapa = 1;
    EXPECT_EQ(ClicSobre(514).tipo, 0);
    estado.SetBit(48);
    EXPECT_EQ(ClicSobre(514).tipo, 190);
    datosPuerta.cerradaMapa = 0;
    datosPuerta.forzable = 1;
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("PuertaC"));
    estado.SetBit(30);
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("Ganzua"));

    info.bicho = &interior;
    datosInterior.TipoPuerta = 5;
    datosInterior.Forzable = 1;
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("Ganzua"));
    // A plain interior door (kind 0) shows the lockpick only while it is usable: to one whose
    // character may force locks, unless it is jammed; else it shows as closed.
    datosInterior.TipoPuerta = 0;
    Personaje personaje;
    comando.personaje = &personaje;
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("PuertaC"));
    personaje.capacidades[0] = 1u << 30;
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("Ganzua"));
    datosInterior.Atrancada = 1;
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("PuertaC"));
    // Neither locked nor jammed: the open cursor to anyone.
    datosInterior.Atrancada = datosInterior.Forzable = 0;
    personaje.capacidades[0] = 0;
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("Puerta1"));
    datosInterior.Forzable = 1;
    comando.personaje = nullptr;
    EXPECT_EQ(ClicSobre(514).tipo, 188);
    datosInterior.Atrancada = 1; // jammed: neither forced nor opened
    EXPECT_EQ(ClicSobre(514).tipo, 0);
    datosInterior.Atrancada = datosInterior.Forzable = 0;
    EXPECT_EQ(ClicSobre(514).tipo, 218);
    datosInterior.Candada = 1;
    EXPECT_EQ(ClicSobre(514).tipo, 218); // he has keys
    Bicho otro{"OTRO"};
    EstadoInterfazUnidad sinLlaves;
    otro.interfaz = &sinLlaves;
    EXPECT_EQ(AIActuarSobre::GetOrden(&interior, &otro), 0);
    EXPECT_EQ(AIActuarSobre::GetOrden(&interior, nullptr), 0);
    otro.interfaz = nullptr;
}

// Over the bare floor: the swimmer's cursor over water, the passage cursor over an automatic
// passage, else the default; a click walks even without a floor polygon, and the right button
// always stops and disarms.
TEST_F(ActuarSobre, SueloBotonDerechoYSinCursor) {
    info.bicho = nullptr;
    info.poligono = &agua;
    EXPECT_EQ(sobre.GetCursor(info, &comando), 1);
    estado.p.flagsModos = 0x4;
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("Sensi1"));
    suelo.flags |= 1u << 23;
    info.poligono = &suelo;
    EXPECT_EQ(sobre.GetCursor(info, &comando), IndiceCursor("Paso0"));
    comando.flagsEstado = 1; // no cursor of his own
    EXPECT_EQ(sobre.GetCursor(info, &comando), 1);
    EXPECT_EQ(sobre.GetCursor(info, nullptr), 1);

    info.poligono = nullptr;
    const Orden o = ClicSobre(514);
    EXPECT_EQ(o.tipo, V_VETE_A_PUNTO);
    EXPECT_EQ(o.GetRef<PoligonoSuelo>(12), nullptr);
    comando.flagsEstado = 1u << 19;
    EXPECT_EQ(ClicSobre(518).tipo, V_DEJA_DE_IR);
    EXPECT_EQ(ClicSobre(516).tipo, 0);
    EXPECT_TRUE(sobre.TerminaConBotonDerecho(&comando));
}

// The initialised byte, then the default cursor; a load clears it first and a cut record fails.
TEST_F(ActuarSobre, ElCursorPorDefectoSeGuarda) {
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(sobre.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes(w.GetDatos(), w.GetDatos() + w.GetTamano());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 1, 0, 0, 0}));
    AIActuarSobre leida;
    leida.cursorDefecto = 9;
    auto r = Lector(bytes);
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    EXPECT_EQ(leida.cursorDefecto, 1);
    EXPECT_EQ(r->GetRestante(), 0);
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3));
    EXPECT_EQ(leida.Serializa(0, corto.get()), 1);
    EXPECT_EQ(leida.cursorDefecto, 0);
}
