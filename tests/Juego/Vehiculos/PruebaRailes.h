// A rail lorry on a small network on the harbour's quay, for the vehicle routes and the rail
// driver: nodes 1 (20, 100), 2 (100, 100), 3 (180, 100) and 4 (180, 180); straight edges 10
// (1 to 2) and 11 (2 to 3) running east, 12 from 4 down to 3. The lorry's behaviour records the
// events it hears.
#pragma once

#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorRed.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorRailes.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/TorretaRail.h"
#include "comun/MundoPrueba.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Records every event with its word; event 19 carries a pointer to its value, read as the
// vehicle reads it, and a plain number in its place fails the test.
class ComporOyenteRailes : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento == 19) {
            EXPECT_GT(uintptr_t(parametro), uintptr_t(0xFFFF)) << "event 19 without a pointer";
            if (uintptr_t(parametro) > 0xFFFF) parametro = *reinterpret_cast<const int32_t*>(parametro);
        }
        eventos.emplace_back(evento, parametro);
        if (evento == 11 && parametro) {
            const auto* p = reinterpret_cast<const float*>(parametro);
            puntos.push_back({p[0], p[1], p[2]});
        }
    }
    // The values of event 19, in order.
    std::vector<intptr_t> Avisos() const {
        std::vector<intptr_t> v;
        for (const auto& e : eventos)
            if (e.first == 19) v.push_back(e.second);
        return v;
    }
    std::vector<std::pair<int32_t, intptr_t>> eventos;
    std::vector<std::vector<float>> puntos;
};

// A binary angle of so many degrees.
inline uint32_t GradosPatrullaRail(double grados) { return uint32_t(int64_t(grados * 4294967296.0 / 360.0)); }

// The lorry as a patrol vehicle, for the rail patrol and its drivers: its turret turns as the
// patrol boat's does, and every event is kept with its value read out.
class ComporOyentePatrullaRail : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t p) override {
        int64_t v = int64_t(p);
        if (evento == 19 && p) v = *reinterpret_cast<const int32_t*>(p);
        if (evento == 13 && p) {
            v = reinterpret_cast<const TorretaRail::Giro*>(p)->angulo;
            EXPECT_FLOAT_EQ(reinterpret_cast<const TorretaRail::Giro*>(p)->velocidad, 5.0f);
            if (control) control->SetObjetivo(uint32_t(v), 1);
        }
        if (evento == 14 && control) control->Stop();
        if (evento == 11 && p) {
            const auto* f = reinterpret_cast<const float*>(p);
            disparos.push_back({f[0], f[1], f[2]});
        }
        if (evento == MSG_EVENTO_MISION) v = int32_t(p);
        eventos.emplace_back(evento, v);
    }
    std::vector<int64_t> De(int32_t evento) const {
        std::vector<int64_t> r;
        for (const auto& e : eventos)
            if (e.first == evento) r.push_back(e.second);
        return r;
    }
    ControlGiro* control = nullptr;
    std::vector<std::pair<int32_t, int64_t>> eventos;
    std::vector<std::vector<float>> disparos;
};

class PruebaRailes : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        sectores = CargaFuenteSector(FuentePuerto());
        ASSERT_TRUE(sectores);
        muelle = sectores->GetSector(0)->GetPoligono(kMuelle);
        grafo = lista.AddGrafo(0);
        const float pos[4][2] = {{20, 100}, {100, 100}, {180, 100}, {180, 180}};
        for (int32_t i = 0; i < 4; i++) grafo->AddNodo(i + 1)->SetPos(pos[i][0], pos[i][1], 0);
        const float este[2] = {80, 0}, sur[2] = {0, -80};
        ASSERT_TRUE(grafo->AddTramo(10, 1, 2, este, este));
        ASSERT_TRUE(grafo->AddTramo(11, 2, 3, este, este));
        ASSERT_TRUE(grafo->AddTramo(12, 4, 3, sur, sur));
        mundo.grafosManiobras = &lista;
        mundo.tablaSectores = sectores.get();
        mundo.nombresEscenarios = {"PUERTO1"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(BuscadorRed::InitNodos(8), 0);
        ASSERT_EQ(RutaNodos::InitTabla(RutaNodos::kCapacidadMision), 0);
        RegistraBichos(mundo, {&camion});
        camion.pos[0] = 20, camion.pos[1] = 100;
        camion.poligono = muelle;
        camion.motor = &motor;
        camion.compor = &oyente;
        ASSERT_EQ(motor.Init(Nodo("[ ]"), &camion), 0);
    }
    void TearDown() override {
        camion.motor = nullptr;
        camion.compor = nullptr;
        VaciaBichos(mundo);
        RutaNodos::LiberaTabla();
        BuscadorRed::LiberaNodos();
        g_Mundo = anterior;
        mundo.grafosManiobras = nullptr;
        mundo.tablaSectores = nullptr;
        PruebaMsb::TearDown();
    }
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = Parse(texto);
        return d ? d->GetRaiz() : nullptr;
    }

    std::unique_ptr<TablaSectores> sectores;
    PoligonoSuelo* muelle = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    ListaGrafosManiobras lista;
    GrafoManiobras* grafo = nullptr;
    Bicho camion{"CAMION_RAILES"};
    MotorRailes motor;
    ComporOyenteRailes oyente;
};
