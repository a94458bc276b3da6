// A player unit on one floor for the action tests: a movement manager and an animation player that
// the test drives, entities that record the events they get, and the world's noise manager.
#pragma once

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// Puts a player unit on one floor and lets the test play the part of its movement manager and
// animation player. A test makes an action with Accion, sends orders as message 4, then calls Tick
// with a movement state or AcabaAnim to move the action on, and reads the logs of the doubles and
// listeners. Nuevo adds entities, each paired by index with the listener that Oyente finds again.
// CompruebaBloque checks an action's saved form, both whole and damaged. SetUp replaces the global
// world and TearDown restores it, so nothing made here may be used after the test.
class GestorUnidadDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o.tipo);
        // Each order overwrites this, so it holds the last order's destination even when that
        // order was refused.
        destino = o.destino;
        return rechaza;
    }
    int32_t GetEstado() const override { return dado; }
    std::vector<int32_t> ordenes;
    PosMundo destino;
    int32_t dado = EN_CURSO;
    int rechaza = 0;
};

class ReproductorUnidadDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        animacion = a;
        empezadas.push_back(a);
        // Plays until the test ends it.
        framesRestantes = 100000;
        estado = a >= 0 ? REPRODUCIENDO : TERMINADA;
        return estado;
    }
    void Stop() override {
        paradas++;
        estado = PARADA;
    }
    // Only logged: the inherited version is not called, so a test checks bases and not the
    // player's own base animation.
    void SetAnimacionBase(int32_t a) override { bases.push_back(a); }
    std::vector<int32_t> empezadas, bases;
    int32_t paradas = 0;
};

// Records every event with its parameter.
class OyenteEventos : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override { eventos.emplace_back(e, p); }
    int32_t Cuenta(int32_t e) const {
        int32_t n = 0;
        for (const auto& x : eventos) n += x.first == e ? 1 : 0;
        return n;
    }
    std::vector<std::pair<int32_t, intptr_t>> eventos;
};

class UnidadAccionesPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 2000 0\nV 2000 600\nV 0 600\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 SUELO 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestorRuidos = &ruidos;
        ruidos.Init();
        ASSERT_EQ(volBicho.Set(20, 10), 0);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->volumen = &volBicho;
        bicho->pos[0] = bicho->pos[1] = 150;
        bicho->poligono = suelo;
        RegistraBichos(mundo, {bicho.get()});
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorUnidadDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorUnidadDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
    }
    void TearDown() override {
        // The unit lets go of the character and is destroyed first, while the character, its
        // contents and the world still exist.
        unidad->QuitaBicho();
        unidad.reset();
        DestruyeObjeto(bicho->contenido);
        VaciaBichos(mundo);
        // These pointers lead to objects the entities do not own, such as the listeners or a
        // test's own type data, so they are cleared before the entities are destroyed.
        for (auto& o : otros) {
            o->compor = nullptr;
            o->volumen = nullptr;
            o->datosTipo = nullptr;
        }
        otros.clear();
        oyentes.clear();
        bicho->volumen = nullptr;
        bicho.reset();
        // ruidos is declared after mundo and is therefore destroyed before it, so the world must
        // drop the address first.
        mundo.gestorRuidos = nullptr;
        // The floor's table belongs to the test.
        mundo.tablaSectores = nullptr;
        ruidos.QuitaTodos();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // The animation the unit plays ends (the player's state 2).
    void AcabaAnim() { anim->estado = ReproductorAnim::TERMINADA; }
    template <class T> T* Accion(const char* clase) {
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), clase)) return static_cast<T*>(unidad->CreaAccionIndice(i));
        return nullptr;
    }
    // An entity in the world at (x, y) that records its events.
    Bicho* Nuevo(const char* token, uint32_t tipo, float x, float y, DatosEspecificos* datos = nullptr) {
        // One entity and one listener are added per call, which keeps otros[i] and oyentes[i] a
        // pair. Both are held by pointer, so the addresses handed out stay good when the vectors
        // grow.
        otros.push_back(std::make_unique<Bicho>(token));
        Bicho* b = otros.back().get();
        b->tipo = tipo;
        b->pos[0] = x;
        b->pos[1] = y;
        b->poligono = suelo;
        b->datosTipo = datos;
        oyentes.push_back(std::make_unique<OyenteEventos>());
        b->compor = oyentes.back().get();
        RegistraBichos(mundo, {b});
        return b;
    }
    // The events that entity made by Nuevo received.
    OyenteEventos& Oyente(const Bicho* b) {
        for (size_t i = 0; i < otros.size(); i++)
            if (otros[i].get() == b) return *oyentes[i];
        // Stands in for an entity that Nuevo did not make, the character for instance, so that
        // counting its events gives 0. It is shared by all such calls, so tests should only read
        // it.
        static OyenteEventos ninguno;
        return ninguno;
    }
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        // Without a target the payload stays as Orden builds it; no null reference is written.
        if (objetivo) o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void OrdenaPunto(int32_t tipo, float x, float y, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetFloat(8, 0);
        o.SetRef(12, suelo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick(int32_t movimiento) {
        // Set before Update so that the unit reads this state in the same tick.
        gestor->dado = movimiento;
        unidad->Update();
    }
    // The action's saved block loads into a new one (made by "nueva") and saves back to the same
    // bytes; with "campo" at "malo", or cut by a byte, the load fails and releases the action.
    static void CompruebaBloque(AccionUsuario& accion, int32_t& campo, int32_t malo, AccionUsuario* (*nueva)()) {
        // The reference copy is taken before anything is changed; every later check is measured
        // against these bytes.
        const auto bytes = GrabaDatos(accion);
        {
            std::unique_ptr<AccionUsuario> otra(nueva());
            auto r = Lector(bytes);
            ASSERT_EQ(otra->SerializaDatos(0, r.get()), 0);
            EXPECT_TRUE(otra->IsActiva());
            EXPECT_EQ(GrabaDatos(*otra), bytes);
        }
        // campo must be a field of accion itself, since the bad block is made by changing it,
        // saving the whole action and putting the old value back. malo has to be a value that the
        // load refuses.
        const int32_t antes = campo;
        campo = malo;
        const auto malos = GrabaDatos(accion);
        campo = antes;
        auto corto = bytes;
        corto.pop_back();
        // Each bad block gets a fresh action, so the second failure cannot be hidden by what the
        // first left behind.
        for (const auto& b : {malos, corto}) {
            std::unique_ptr<AccionUsuario> otra(nueva());
            auto r = Lector(b);
            EXPECT_EQ(otra->SerializaDatos(0, r.get()), 1);
            EXPECT_EQ(otra->cargada, 0);
            EXPECT_FALSE(otra->IsActiva());
        }
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    EstadoLogico postura;
    ColisionCilindro volBicho;
    std::vector<std::unique_ptr<OyenteEventos>> oyentes;
    std::unique_ptr<Bicho> bicho;
    std::vector<std::unique_ptr<Bicho>> otros;
    std::unique_ptr<ComporUsuario> unidad;
    GestorUnidadDoble* gestor = nullptr;
    ReproductorUnidadDoble* anim = nullptr;
};
