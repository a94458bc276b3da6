// Test fixture for the mission: a bare world as the running one with named characters in it,
// parsed mission sections, and services that record what the mission asks of the screen.
#pragma once

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/Mundo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ServiciosRegistro : ServiciosMision {
    struct Pantalla {
        int32_t tipo; // PideEstadoFin's mode, or 10 + kind for the mission-complete screen
        std::string texto;
        int32_t numResultados;
    };
    void EnviaEstado(int32_t codigo) override { eventos.push_back(codigo); }
    void PideEstadoFin(int32_t modo, const char* texto) override { pantallas.push_back({modo, texto, 0}); }
    void PideMisionCompleta(int32_t tipo, const char* texto, const int32_t resultados[9]) override {
        pantallas.push_back({10 + tipo, texto, resultados ? 9 : 0});
    }
    int32_t GetDificultad() override { return dificultad; }
    bool IsRedListo() override { return redLista; }
    void ReanudaRed() override { reanudaciones++; }
    void PideInterludio(const EventoInterludio& e) override { interludios.push_back(e.fichero); }
    bool HaySupraInterfaz() override { return true; }
    int32_t GetNumTrozosColeccion() override { return trozos; }
    void PideMusica(const char* nombre) override { musicas.push_back(nombre); }
    void NotificaEvento(const char* texto) override { avisos.push_back(texto); }

    std::vector<int32_t> eventos;
    std::vector<Pantalla> pantallas;
    std::vector<std::string> interludios;
    std::vector<std::string> musicas;
    std::vector<std::string> avisos;
    int32_t dificultad = 1;
    bool redLista = true;
    int32_t reanudaciones = 0;
    int32_t trozos = -1;
};

class PruebaMision : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        SetServiciosMision(&servicios);
    }
    void TearDown() override {
        SetServiciosMision(nullptr);
        mundo.bichos.Libera();
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // A character of the world with that token, type and side.
    Bicho* Crea(const char* token, uint32_t tipo = TPB_NULO, int32_t bando = BANDO_NEUTRAL) {
        bichos.push_back(std::make_unique<Bicho>(token));
        Bicho* b = bichos.back().get();
        b->tipo = tipo;
        b->bando = bando;
        RegistraBichos(mundo, {b});
        return b;
    }
    // Loads the INTENDENCIA text into the mission.
    int Carga(const char* texto) { return mision.Load(Nodo(texto), "PRUEBA"); }

    static constexpr int32_t Codigo(const char (&t)[5]) {
        return int32_t(uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
                       uint32_t(uint8_t(t[3])));
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    ServiciosRegistro servicios;
    std::vector<std::unique_ptr<Bicho>> bichos;
    Mision mision;
};
