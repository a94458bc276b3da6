// Alarms, noise reactions and the demo mission's rules, on the harbour's world.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GestorAlarmas.h"
#include "Juego/Mision/GestorReacciones.h"
#include "Juego/Mision/GestorReglas.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/ObjetivoCacheado.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A lamp that keeps the events it is told.
class Lampara : public Bicho {
public:
    Lampara() : Bicho("LAMPARA") {}
    void NotifyEvento(int32_t evento, intptr_t) override { eventos.push_back(evento); }
    std::vector<int32_t> eventos;
};

// The first polygon of the harbour's sector in the sector zone of that name.
PoligonoSuelo* PoligonoEnZona(Mundo& mundo, const char* zona) {
    const Sector* s = mundo.GetSector(0);
    const int32_t z = s ? s->FindZona(zona) : -1;
    for (int32_t i = 0; s && z >= 0 && i < s->GetNumPoligonos1(); i++)
        if (s->GetPoligono(i)->IsEnZona(z)) return s->GetPoligono(i);
    return nullptr;
}

} // namespace

TEST(Alarma, SuenaBajaAlCuarentaPorCientoYSeApaga) {
    Lampara luz;
    Alarma a;
    a.luces.resize(1);
    a.luces[0].bicho = &luz;
    a.duracion = 300;
    a.disparada = 1;
    a.cuenta = a.duracion;
    a.Arranca();
    ASSERT_EQ(luz.eventos, std::vector<int32_t>{Alarma::kEventoLuzEncendida});
    const float v = GetVolumenAlarmas();
    for (int t = 1; t <= 126; t++) {
        a.Tick();
        ASSERT_FLOAT_EQ(a.volumen, v) << t;
    }
    a.Tick();
    EXPECT_LT(a.volumen, v);
    EXPECT_GT(a.volumen, v * 0.4f);
    for (int t = 2; t <= 75; t++) a.Tick();
    EXPECT_FLOAT_EQ(a.volumen, v * 0.4f);
    EXPECT_EQ(a.rampaHecha, 1);
    // Raised again while ringing: nothing changes.
    a.Arranca();
    EXPECT_EQ(a.estado, Alarma::SONANDO);
    EXPECT_EQ(luz.eventos.size(), 1u);
    while (a.estado == Alarma::SONANDO) a.Tick();
    EXPECT_EQ(a.cuenta, 50);
    for (int t = 1; t < 50; t++) a.Tick();
    EXPECT_EQ(a.estado, Alarma::TERMINANDO);
    EXPECT_GT(a.volumen, 0.0f);
    a.Tick();
    EXPECT_EQ(a.estado, Alarma::APAGADA);
    EXPECT_EQ(luz.eventos, (std::vector<int32_t>{Alarma::kEventoLuzEncendida, Alarma::kEventoLuzApagada}));

    // Switched off before its ramp: silent at once, the lamp off 50 ticks later.
    Alarma b;
    b.Arranca();
    b.EmpiezaFin();
    b.Tick();
    EXPECT_EQ(b.volumen, 0.0f);
    for (int t = 1; t < 50; t++) b.Tick();
    EXPECT_EQ(b.estado, Alarma::APAGADA);
}

TEST_F(MundoPuerto, ReaccionesYAlarmaDelPuerto) {
    Mision* m = mundo.mision;
    ASSERT_TRUE(m && m->IsCargada());
    GestorAlarmas& alarmas = *m->GetAlarmas();
    ASSERT_EQ(alarmas.alarmas.size(), 1u);
    EXPECT_EQ(alarmas.FindAlarma("sirena_puerto"), 0);
    ASSERT_EQ(m->GetReacciones()->reacciones.size(), 1u);
    mundo.Actualiza();
    ASSERT_NE(alarmas.alarmas[0].luces[0].bicho, nullptr) << "the lamp is found on the first tick";
    // The quay's beacon is the siren's second lamp: off until it rings.
    Bicho* baliza = mundo.FindBicho("LUZ_ALARMA_PUERTO");
    ASSERT_NE(baliza, nullptr);
    ASSERT_EQ(alarmas.alarmas[0].luces[1].bicho, baliza);
    ASSERT_NE(baliza->datosTipo, nullptr);
    EXPECT_EQ(baliza->datosTipo->palabras[0], 0);

    Ruido r;
    r.poligono = PoligonoEnZona(mundo, "MUELLE");
    ASSERT_NE(r.poligono, nullptr);
    r.clase = 1; // a shot
    m->OnRuido(r);
    EXPECT_EQ(alarmas.alarmas[0].estado, Alarma::APAGADA);
    r.clase = 8; // an explosion
    m->OnRuido(r);
    EXPECT_EQ(alarmas.alarmas[0].estado, Alarma::SONANDO);
    EXPECT_EQ(alarmas.alarmas[0].cuenta, 500);
    EXPECT_EQ(baliza->datosTipo->palabras[0], 1);
    EXPECT_EQ(m->GetReacciones()->ultimaAlarma, 0);

    // Saved ringing, it comes back ringing.
    for (int i = 0; i < 30; i++) mundo.Actualiza();
    StreamBytes a;
    ASSERT_EQ(m->SerializaPartida(1, &a), 0);
    Mision otra;
    ASSERT_EQ(otra.SerializaPartida(0, &a), 0) << a.GetError();
    EXPECT_EQ(otra.GetAlarmas()->alarmas[0].estado, Alarma::SONANDO);
    EXPECT_EQ(otra.GetAlarmas()->alarmas[0].cuenta, alarmas.alarmas[0].cuenta);
    EXPECT_STREQ(otra.GetAlarmas()->alarmas[0].luces[0].nombre, "VE_PUERTO_01");
}

TEST_F(MundoPuerto, LasReglasDelPuertoSalenYMatan) {
    Mision* m = mundo.mision;
    ASSERT_TRUE(m && m->IsCargada());
    GestorReglas& reglas = *m->GetReglas();
    ASSERT_EQ(reglas.reglas.size(), 2u);
    EXPECT_STREQ(reglas.reglas[0]->nombre, "R_SALIDA");
    EXPECT_EQ(reglas.reglas[0]->activa, 1);
    EXPECT_EQ(reglas.reglas[1]->activa, 1);
    for (int i = 0; i < 5; i++) mundo.Actualiza();
    EXPECT_EQ(m->GetFlags()->GetValor("FL_SALIDA"), 0);

    // The commando on the far bank's shore: the rule sets its flag and achieves the way out once.
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_NE(comando, nullptr);
    PoligonoSuelo* norte = PoligonoEnZona(mundo, "SALIDA_ORILLA");
    ASSERT_NE(norte, nullptr);
    comando->poligono = norte;
    ASSERT_TRUE(m->GetZonas()->ContieneBicho(comando, uint32_t(m->GetZonas()->FindZona("SALIDA"))));
    m->Update();
    EXPECT_EQ(m->GetFlags()->GetValor("FL_SALIDA"), 1);
    InfoJugador& info = *m->GetInfoJugador();
    EXPECT_EQ(info.entradas[size_t(info.GetIndice("SALIR"))].conseguido, 1);
    EXPECT_EQ(reglas.reglas[0]->activa, 0);
    EXPECT_EQ(reglas.reglas[0]->vecesEjecutada, 1u);
    EXPECT_EQ(reglas.reglas[1]->vecesEjecutada, 0u);
    m->LanzaEvento(0x4D415441); // "MATA"
    m->Update();
    EXPECT_EQ(reglas.reglas[1]->vecesEjecutada, 1u);
    m->Update();
    EXPECT_EQ(reglas.reglas[1]->vecesEjecutada, 1u) << "true only on the check after the event";
}

TEST_F(MundoPuerto, ObjetivoQueSeMuevePredice20TicksDespues) {
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_TRUE(comando && comando->poligono);
    // Out on the open quay, where nothing stops a walker going east.
    comando->pos[0] = 650, comando->pos[1] = 150, comando->pos[2] = 0;
    comando->poligono = mundo.GetSector(0)->FindPoligonoZ(650, 150, 0);
    ASSERT_NE(comando->poligono, nullptr);
    Objetivo o;
    o.SetBicho(comando);
    ObjetivoCacheado c;
    mundo.tickJuego = 100;
    c.Update(o);
    comando->pos[0] += 2.0f;
    o.SetBicho(comando);
    mundo.tickJuego = 101;
    c.Update(o);
    const PosMundo p = c.GetPosPrevista();
    EXPECT_FLOAT_EQ(p.x, comando->pos[0] + 40.0f);
    EXPECT_FLOAT_EQ(p.y, comando->pos[1]);
    EXPECT_NE(p.poligono, nullptr);
    // Updated twice in one tick: no movement is left to predict with.
    c.Update(o);
    EXPECT_FLOAT_EQ(c.GetPosPrevista().x, comando->pos[0]);
}

TEST_F(MundoPuerto, DosAlarmasSoloSuenaLaDeMasTiempo) {
    Mision* m = mundo.mision;
    ASSERT_TRUE(m && m->IsCargada());
    mundo.Actualiza();
    GestorAlarmas& alarmas = *m->GetAlarmas();
    alarmas.alarmas.emplace_back();
    alarmas.alarmas[1].duracion = 900;
    GestorReacciones& r = *m->GetReacciones();
    ASSERT_EQ(r.reacciones.size(), 1u);
    // Two reactions on the same zone, in file order: the siren (500 ticks), then the long one.
    GestorReacciones::Reaccion larga = r.reacciones[0];
    larga.alarma = 1;
    larga.tipo = GestorReacciones::TODO_PELIGRO;
    r.reacciones.push_back(larga);
    Ruido ruido;
    ruido.poligono = PoligonoEnZona(mundo, "MUELLE");
    ruido.clase = 8;
    m->OnRuido(ruido);
    EXPECT_EQ(alarmas.alarmas[0].estado, Alarma::SONANDO);
    EXPECT_EQ(alarmas.alarmas[1].estado, Alarma::SONANDO);
    EXPECT_EQ(alarmas.alarmas[0].sonidoActivo, 0) << "less time left";
    EXPECT_EQ(alarmas.alarmas[1].sonidoActivo, 1);
    EXPECT_EQ(r.ultimaAlarma, 1);
    // A shot: only the reaction that hears every danger acts.
    alarmas.alarmas[0].EmpiezaFin();
    ruido.clase = 1;
    m->OnRuido(ruido);
    EXPECT_EQ(alarmas.alarmas[0].estado, Alarma::TERMINANDO);
    EXPECT_EQ(alarmas.alarmas[1].cuenta, 900);
}
