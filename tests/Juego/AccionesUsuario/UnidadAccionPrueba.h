// A unit on a flat floor for the tool and item actions: movement and animation doubles, a listener
// for the events its targets receive and a helper to hand it orders.
#pragma once

#include "comun/MundoPrueba.h"
#include "comun/MacrosObjetosPrueba.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/DocumentoMsb.h"
#include "utils/Memoria.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// Runs one ComporUsuario unit on a single flat polygon under the test's control. Orders go in as
// message 4, Tick sets the movement state that the unit will read and runs one Update, and the
// movement and animation doubles log what the unit asked for. Other entities enter the world
// through Registra, which lists them in propios so that TearDown can take them out before the
// shared volume and the floor go. EntidadPrueba joins an entity to a listener that works on the
// same type data. The helpers need SetUp to have finished, since they go through the unit and the
// doubles it was given.
class GestorUnidadAccionDoble : public GestorMovimiento {
public:
    // Posture changes are logged twice, so posturas counts posture changes and not orders: a
    // posture change, another order and a second posture change leave three entries in ordenes and
    // two in posturas.
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o.tipo);
        if (o.tipo == CAMBIA_POSTURA) posturas.push_back(o.postura);
        return rechaza;
    }
    int32_t GetEstado() const override { return dado; }
    std::vector<int32_t> ordenes, posturas;
    int32_t dado = EN_CURSO;
    int rechaza = 0;
};

class ReproductorUnidadAccionDoble : public ReproductorAnim {
public:
    // A negative animation is still logged but ends at once: Start(-1) leaves TERMINADA. The
    // inherited Start is not called, so the state then stays until Stop or the test changes it.
    int32_t Start(int32_t a) override {
        animacion = a;
        empezadas.push_back(a);
        estado = a >= 0 ? REPRODUCIENDO : TERMINADA;
        return estado;
    }
    void Stop() override { estado = PARADA; }
    std::vector<int32_t> empezadas;
};

// Records the events an entity receives (with their parameters); event 110 uses one charge of the
// first type-data word, as the items do.
class OyenteEventosAccion : public Compor {
public:
    // The two lists run in parallel: parametros[i] came with eventos[i]. A charge is taken only
    // while the word is above zero, so with 1 left the first event 110 leaves 0 and a second one
    // changes nothing.
    void Mensaje(int32_t e, intptr_t p) override {
        eventos.push_back(e);
        parametros.push_back(p);
        if (e == 110 && datos && datos->palabras[0] > 0) datos->palabras[0]--;
    }
    int32_t Cuenta(int32_t e) const { return int32_t(std::count(eventos.begin(), eventos.end(), e)); }
    std::vector<int32_t> eventos;
    std::vector<intptr_t> parametros;
    DatosEspecificos* datos = nullptr;
};

// An item or target with its type, type data and listener.
struct EntidadPrueba {
    Bicho bicho;
    DatosEspecificos datos;
    OyenteEventosAccion oyente;
    EntidadPrueba(const char* nombre, uint32_t tipo) : bicho(nombre) {
        bicho.tipo = tipo;
        bicho.datosTipo = &datos;
        bicho.compor = &oyente;
        oyente.datos = &datos;
    }
    // Members are destroyed in reverse order, so bicho goes last, after oyente and datos. Both
    // pointers are cleared here so that it does not outlive what they point at.
    ~EntidadPrueba() {
        bicho.datosTipo = nullptr;
        bicho.compor = nullptr;
    }
};

// Items can be made from the builder's macros; what the code under test makes is deleted with the
// world at tear-down.
class UnidadAccionPrueba : public PruebaMacrosObjetos {
protected:
    void SetUp() override {
        PruebaMacrosObjetos::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 2000 0\nV 2000 600\nV 0 600\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 SUELO 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        ASSERT_EQ(volBicho.Set(60, 10), 0);
        ASSERT_EQ(volObjeto.Set(10, 5), 0);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->volumen = &volBicho;
        bicho->pos[0] = bicho->pos[1] = 150;
        bicho->poligono = suelo;
        RegistraBichos(mundo, {bicho.get()});
        // Made with CreaObjeto, so TearDown must release it with DestruyeObjeto and not with a
        // plain delete.
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        documento = parser.ParseTexto("[ ]", nullptr);
        ASSERT_NE(documento, nullptr);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(documento->GetRaiz()), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorUnidadAccionDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorUnidadAccionDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
    }
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        DestruyeObjeto(bicho->contenido);
        // The unit was initialised from this document's root, so the document is freed only after
        // the unit is gone.
        if (documento) parser.FreeDocumento(documento);
        // Only the volume lent by Registra is taken back; an entity that brought its own keeps it.
        // The character joins the list after this loop because its volume is a different one,
        // cleared further down.
        for (Bicho* b : propios)
            if (b->volumen == &volObjeto) b->volumen = nullptr;
        propios.push_back(bicho.get());
        for (Bicho* b : propios) mundo.OlvidaBicho(b);
        mundo.AplicaColas();
        bicho->volumen = nullptr;
        bicho.reset();
        // The world comes from the base class and outlives tabla, so it must not keep this table's
        // address. A different table set by a test is left alone.
        if (mundo.tablaSectores == tabla.get()) mundo.tablaSectores = nullptr;
        PathTool::LiberaTabla();
        PruebaMacrosObjetos::TearDown();
    }
    // The unit's action of the class, made and listed.
    template <class T> T* CreaAccion(const char* nombre) {
        // Looks the class up by its registered name and gives null when there is none. The cast is
        // unchecked, so T must be the class registered under that name.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), nombre)) return static_cast<T*>(unidad->CreaAccionIndice(i));
        return nullptr;
    }
    void Registra(Bicho* b, bool enSuelo = true) {
        if (enSuelo) b->poligono = suelo;
        if (!b->volumen) b->volumen = &volObjeto;
        RegistraBichos(mundo, {b});
        propios.push_back(b);
    }
    // Out of the world before a test's own entity goes.
    void Quita(Bicho* b) {
        propios.erase(std::remove(propios.begin(), propios.end(), b), propios.end());
        if (b->volumen == &volObjeto) b->volumen = nullptr;
        mundo.OlvidaBicho(b);
        mundo.AplicaColas();
    }
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The payload is x, y and z as 4-byte floats at offsets 0, 4 and 8, then the polygon at 12.
    // The polygon is the floor whatever the point, so x and y should lie within 2000 by 600.
    void OrdenaEnPunto(int32_t tipo, float x, float y) {
        Orden o;
        o.tipo = tipo;
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetFloat(8, 0);
        o.SetRef(12, suelo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }
    // The bytes of the shared fields an action of this unit saves.
    size_t TamanoBase() {
        // Measures the shared block by saving a bare action of the same character, so the result
        // follows the length of its name. EXPECT is used because ASSERT cannot return from a
        // function that gives a value.
        AccionUsuario base;
        base.cargada = 1;
        base.bicho = bicho.get();
        StreamGrabacionEscritura w(16, 16);
        EXPECT_EQ(base.SerializaDatos(1, &w), 0);
        return w.GetTamano();
    }
    int32_t Gesto(const AccionUsuario& a) const { return a.gestoPendiente ? a.gestoRetrato : 0; }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    DocumentoMsb* documento = nullptr;
    std::vector<Bicho*> propios;
    EstadoLogico postura;
    ColisionCilindro volBicho, volObjeto;
    std::unique_ptr<Bicho> bicho;
    std::unique_ptr<ComporUsuario> unidad;
    GestorUnidadAccionDoble* gestor = nullptr;
    ReproductorUnidadAccionDoble* anim = nullptr;
};
