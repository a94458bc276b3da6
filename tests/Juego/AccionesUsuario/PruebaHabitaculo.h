// Test fixture for the actions that put a player character into another entity's compartment (a
// vehicle, a mounted weapon, a lift): a quay of land and deep water, the character with its unit,
// a movement double and an interaction component, and a container whose behaviour records the
// events it is sent.
#pragma once

#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ConsultasInterfaz.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// Takes every movement order, answers what the test says and reports the state it is given.
class GestorHabDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        if (o.tipo == CAMBIA_POSTURA || o.tipo == GIRA_POS) dado = EN_CURSO;
        return respuesta;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override { paradas++; }
    void AbortaOrden() override { abortos++; }
    std::vector<OrdenMovimiento> ordenes;
    int respuesta = 0;
    int32_t dado = EN_CURSO;
    int32_t paradas = 0, abortos = 0;
};

// The container's behaviour: the events it is sent, with the first bytes their argument points at.
class ComporRegistroEventos : public Compor {
public:
    struct Evento {
        int32_t codigo;
        intptr_t parametro;
        uint8_t bytes[20];
    };
    void Mensaje(int32_t evento, intptr_t parametro) override {
        Evento e{evento, parametro, {}};
        // Only the relayed orders' records are read; the compartment's own events carry other things.
        const bool registro = evento == 7 || evento == 11 || evento == 17 || evento == 24 || evento == 263;
        // The keys' record (17) is 7 bytes and the static weapon's aim point (24) three floats; the
        // others are at least as long as the copy.
        const size_t n = evento == 17 ? 7 : evento == 24 ? 3 * sizeof(float) : sizeof e.bytes;
        if (registro && parametro) std::memcpy(e.bytes, reinterpret_cast<const void*>(parametro), n);
        eventos.push_back(e);
    }
    // The codes received among those asked about, in order.
    std::vector<int32_t> Codigos(std::initializer_list<int32_t> de) const {
        std::vector<int32_t> r;
        for (const Evento& e : eventos)
            for (int32_t c : de)
                if (e.codigo == c) r.push_back(c);
        return r;
    }
    const Evento* Ultimo(int32_t codigo) const {
        for (auto it = eventos.rbegin(); it != eventos.rend(); ++it)
            if (it->codigo == codigo) return &*it;
        return nullptr;
    }
    std::vector<Evento> eventos;
};

// The interface's keyboard marks and whether its multiple panel is current.
struct InterfazTecladoDoble : ConsultasInterfaz {
    bool IsSeleccionMultiple() const override { return multiple; }
    void EmpiezaControlTeclado(Bicho* b) override { llamadas.push_back({1, b}); }
    void TerminaControlTeclado(Bicho* b) override { llamadas.push_back({2, b}); }
    void ActualizaControlTeclado() override { llamadas.push_back({3, nullptr}); }
    struct Llamada {
        int32_t que;
        Bicho* bicho;
    };
    std::vector<int32_t> Que() const {
        std::vector<int32_t> r;
        for (const Llamada& l : llamadas) r.push_back(l.que);
        return r;
    }
    bool multiple = false;
    std::vector<Llamada> llamadas;
};

class PruebaHabitaculo : public PruebaNodosMsb {
protected:
    // Land west of x 0, deep water east of it, both at height 0.
    static constexpr const char* kMuelle = "VERSION 0\n"
                                           "V -400 -200\nV 0 -200\nV 0 200\nV -400 200\n"
                                           "V 400 -200\nV 400 200\n"
                                           "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                           "POLIGONO 1 4 5 2 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n";

    // The action of that class on the unit.
    template <class T> T* CreaAccion(const char* clase) {
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), clase)) return static_cast<T*>(unidad->CreaAccionIndice(i));
        return nullptr;
    }
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        SetConsultasInterfaz(&interfaz);
        sectores = CargaFuenteSector(kMuelle);
        ASSERT_TRUE(sectores);
        mundo.tablaSectores = sectores.get();
        sector = sectores->GetSector(0);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->bandoOriginal = bicho->bando = BANDO_NEUTRAL;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        volBicho.Set(60, 12);
        bicho->volumen = &volBicho;
        bicho->interaccion = &interaccion;
        ASSERT_EQ(interaccion.Load(bicho.get(), nullptr), 0);
        volContenedor.Set(50, 40);
        contenedor.volumen = &volContenedor;
        contenedor.compor = &registro;
        RegistraBichos(mundo, {bicho.get(), &contenedor, &otro});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorHabDoble;
        unidad->SetGestorMovimiento(gestor);
    }
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        bicho->interaccion = nullptr;
        bicho->volumen = nullptr;
        bicho->estadoLogico = nullptr;
        // The compartment forgets its occupants' records while the character is still there.
        hab.Release();
        bicho.reset();
        contenedor.compor = nullptr;
        contenedor.habitaculo = nullptr;
        contenedor.volumen = nullptr;
        mundo.tablaSectores = nullptr;
        SetConsultasInterfaz(nullptr);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // A compartment of a driver's place and a passenger's on the container at (x, 0), the character
    // 60 units west of it.
    void Contenedor(const char* tipo, float x = -200) {
        char texto[300];
        std::snprintf(texto, sizeof texto,
                      "[ .TIPO %s .DATOS ( [ .FLAGS ( COND ) .XYZ_DENTRO ( 1 0 0 ) ] [ .XYZ_DENTRO ( 1 0 0 ) ] ) ]",
                      tipo);
        NodoMsb* n = Nodo(texto);
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(hab.Load(&contenedor, n), 0);
        contenedor.habitaculo = &hab;
        contenedor.pos[0] = x, contenedor.pos[1] = 0, contenedor.pos[2] = 0;
        contenedor.poligono = sector->FindPoligono(x, 0);
        ASSERT_NE(contenedor.poligono, nullptr);
        bicho->pos[0] = x - 60, bicho->pos[1] = 0, bicho->pos[2] = 0;
        bicho->poligono = sector->FindPoligono(x - 60, 0);
    }
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void OrdenaPunto(int32_t tipo, float x, float y, PoligonoSuelo* pol, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetFloat(8, 0);
        o.SetRef(12, pol);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }
    // Where a saved action's own fields begin after the shared ones of a character named COMANDO.
    static constexpr size_t kPosEstado = 1 + 4 + 8 + 1 + 4 + 1;
    static std::vector<uint8_t> ConEstado(std::vector<uint8_t> bytes, int32_t e) {
        std::memcpy(&bytes[kPosEstado], &e, 4);
        return bytes;
    }
    static int32_t Gesto(const AccionUsuario& a) { return a.gestoPendiente ? a.gestoRetrato : 0; }

    Mundo mundo;
    Mundo* anterior = nullptr;
    InterfazTecladoDoble interfaz;
    std::unique_ptr<TablaSectores> sectores;
    Sector* sector = nullptr;
    EstadoLogico postura;
    std::unique_ptr<Bicho> bicho;
    ColisionCilindro volBicho, volContenedor;
    InteraccionBicho interaccion;
    Bicho contenedor{"CAMION1"};
    Bicho otro{"OTRO"};
    ComporRegistroEventos registro;
    Habitaculo hab;
    std::unique_ptr<ComporUsuario> unidad;
    GestorHabDoble* gestor = nullptr;
};
