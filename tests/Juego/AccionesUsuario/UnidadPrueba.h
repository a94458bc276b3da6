// Test fixtures for a player unit running one user action. The movement manager and animation
// player doubles record what the unit asks of them and let the test drive their state; the
// fixtures differ in what world they set up around the unit:
// - UnidadPrueba: a bare world, entities that record the events they hear and a drama manager that
//   records its events;
// - UnidadAccionesPrueba: one floor, the world's noise manager and entities whose behaviour
//   records their events;
// - UnidadAccionPrueba: one floor and items made from the builder's macros, for the tool and item
//   actions.
#pragma once

#include "comun/MacrosObjetosPrueba.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/DocumentoMsb.h"
#include "utils/Memoria.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// Records every order whole and answers with "respuesta"; its state is what the test sets.
class GestorUnidadPruebaDoble : public GestorMovimiento {
public:
    // The whole order is copied, so a test can check any of its fields later. The answer is the
    // same for every type, and estado does not react to the order: the test has to move it on.
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        destino = o.destino;
        return respuesta;
    }
    int32_t GetEstado() const override { return estado; }
    // Stopping and aborting are only counted. The state stays as it was, so a test that needs the
    // unit to see movement end must set estado itself.
    void Stop() override { paradas++; }
    void AbortaOrden() override { abortos++; }
    int32_t Cuenta(int32_t tipo) const {
        int32_t n = 0;
        for (const OrdenMovimiento& o : ordenes) n += o.tipo == tipo;
        return n;
    }
    // The order types, in order.
    std::vector<int32_t> Tipos() const {
        std::vector<int32_t> t;
        for (const OrdenMovimiento& o : ordenes) t.push_back(o.tipo);
        return t;
    }
    // Gives -1 before the first order, because back() on an empty vector is undefined.
    int32_t UltimoTipo() const { return ordenes.empty() ? -1 : ordenes.back().tipo; }
    // The postures of the posture changes, in order.
    std::vector<int32_t> Posturas() const {
        // Shorter than ordenes when other orders are mixed in, so an index here is not an index
        // there.
        std::vector<int32_t> p;
        for (const OrdenMovimiento& o : ordenes)
            if (o.tipo == CAMBIA_POSTURA) p.push_back(o.postura);
        return p;
    }
    int respuesta = 0;
    int32_t estado = EN_CURSO;
    std::vector<OrdenMovimiento> ordenes;
    // The last order's destination (kept when the list is cleared).
    PosMundo destino;
    int32_t paradas = 0, abortos = 0;
};

// Plays each animation until the test says it has finished; a negative animation ends at once.
class ReproductorUnidadPruebaDoble : public ReproductorAnim {
public:
    // The large frame count keeps the animation from running out during a test; it ends when the
    // test sets TERMINADA. The inherited Start is not called, so no animation data is needed for
    // the number passed.
    int32_t Start(int32_t a) override {
        animacion = a;
        framesRestantes = 100000;
        estado = a >= 0 ? REPRODUCIENDO : TERMINADA;
        empezadas.push_back(a);
        return estado;
    }
    // Unlike Start, this runs the inherited Stop as well, and the count goes up even when nothing
    // was playing.
    void Stop() override {
        ReproductorAnim::Stop();
        paradas++;
    }
    void SetAnimacionBase(int32_t a) override {
        bases.push_back(a);
        ReproductorAnim::SetAnimacionBase(a);
    }
    std::vector<int32_t> empezadas, bases;
    int32_t paradas = 0;
};

// Catches events at the entity itself, so it needs no behaviour attached. The inherited
// NotifyEvento is not called: an event sent here is logged and goes no further.
class BichoEscucha : public Bicho {
public:
    using Bicho::Bicho;
    void NotifyEvento(int32_t evento, intptr_t parametro) override { eventos.emplace_back(evento, parametro); }
    int32_t Cuenta(int32_t evento) const {
        int32_t n = 0;
        for (const auto& e : eventos) n += e.first == evento;
        return n;
    }
    std::vector<std::pair<int32_t, intptr_t>> eventos;
};

// The drama manager's and the interface's side: what the actions asked for.
struct ServiciosDramaPrueba : ServiciosPartida {
    // These five requests, down to Progreso, are accepted and dropped without a record, so a test
    // cannot tell from this double whether they were made.
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    // Logs the type and the target but not the first entity. Ids come from one counter shared with
    // the camera shots: a drama event followed by a shot get 10 and 11, so a test can match an id
    // in quitados to what was opened.
    int32_t AddEventoDrama(Bicho*, int32_t tipo, Bicho* objetivo) override {
        eventos.emplace_back(tipo, objetivo);
        return siguienteId++;
    }
    // The id is logged as given, with no check that it was handed out or is still open.
    void RemoveEventoDrama(int32_t id) override { quitados.push_back(id); }
    // Every shot's type is kept, but only the last one's stage; escenarioPlano is -1 until the
    // first shot.
    int32_t AddEventoCamaraPlano(Bicho*, const InfoCompPos& camara, int32_t tipo) override {
        planos.push_back(tipo);
        escenarioPlano = camara.escenario;
        return siguienteId++;
    }
    void AbreExamen(Bicho* a, Bicho* b) override { examenes.emplace_back(a, b); }
    // Requests and proposals are only counted, so the entities taking part cannot be checked as
    // they can for examenes.
    void AbrePeticionIntercambio(Bicho*, Bicho*, int32_t) override { peticiones++; }
    void AbrePropuestaIntercambio(Bicho*, Bicho*, int32_t) override { propuestas++; }
    std::vector<std::pair<int32_t, Bicho*>> eventos;
    std::vector<int32_t> quitados, planos;
    std::vector<std::pair<Bicho*, Bicho*>> examenes;
    int32_t siguienteId = 10, escenarioPlano = -1, peticiones = 0, propuestas = 0;
};

// The character here has no polygon, volume or posture set, so this fixture suits actions that do
// not depend on them. Tick does not take a movement state either: a test changes gestor->estado
// itself between ticks.
class UnidadPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // Both globals, the world and the game services, are saved before they are replaced, so
        // that TearDown can put back whatever was there.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        serviciosAnteriores = GetServiciosPartida();
        SetServiciosPartida(&servicios);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        mundo.AddBicho(bicho.get());
        // Made with plain new, so TearDown pairs it with delete; the other two fixtures use
        // CreaObjeto and DestruyeObjeto. The two pairs must not be mixed.
        bicho->contenido = new ContenidoBicho;
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorUnidadPruebaDoble;
        unidad->SetGestorMovimiento(gestor);
        reproductor = new ReproductorUnidadPruebaDoble;
        unidad->SetReproductorAnim(reproductor);
    }
    void TearDown() override {
        // The unit goes first, while the character, the world and the services it may call are
        // still in place.
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        // Carried items leave the contents while the list still exists; the contents can then be
        // deleted, and the items themselves go last.
        for (auto& o : objetos) QuitaDeContenido(o.get());
        delete bicho->contenido;
        // Cleared so that the character is not destroyed holding the address of deleted contents.
        bicho->contenido = nullptr;
        bicho.reset();
        objetos.clear();
        otros.clear();
        SetServiciosPartida(serviciosAnteriores);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // The unit's action of that class.
    template <class T> T* CreaAccion(const char* clase) {
        // A name that is not registered gives null, so tests should check the result before using
        // it. The cast trusts T to match the name.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), clase)) return static_cast<T*>(unidad->CreaAccionIndice(i));
        return nullptr;
    }
    // A world entity that records its events.
    BichoEscucha* Otro(const char* nombre, uint32_t tipo, float x, float y) {
        // The fixture owns the entity and returns a plain pointer, good until TearDown. Held
        // through unique_ptr, it does not move when the vector grows.
        otros.push_back(std::make_unique<BichoEscucha>(nombre));
        BichoEscucha* b = otros.back().get();
        b->tipo = tipo;
        b->pos[0] = x, b->pos[1] = y;
        mundo.AddBicho(b);
        // The world's queues are applied at once, so a test can use the entity without a further
        // step.
        mundo.AplicaColas();
        return b;
    }
    // An item of that type in the character's contents.
    Bicho* Lleva(uint32_t tipo) {
        objetos.push_back(std::make_unique<BichoEscucha>("OBJETO"));
        Bicho* o = objetos.back().get();
        o->tipo = tipo;
        // The entry is put into the list directly, without going through an order or a pick-up
        // action, so a test can start with the item already carried.
        auto* e = new EntradaContenido;
        e->bicho = o;
        bicho->contenido->GetLista().Add(e);
        // The other half of the link: the list entry names the item and the item names its
        // carrier. QuitaDeContenido relies on this field to know that the item is still in the
        // character's contents.
        o->contenedor = bicho.get();
        mundo.AddBicho(o);
        mundo.AplicaColas();
        return o;
    }
    // A saved block with the word after the shared action fields (the state) replaced.
    std::vector<uint8_t> ConEstado(std::vector<uint8_t> bloque, int32_t estado) const {
        // Loaded byte, owner name (length word, text, zero), mark, gesture word, pending byte.
        const size_t base = 1 + 4 + std::strlen(bicho->GetNombreToken()) + 1 + 1 + 4 + 1;
        // For COMANDO, 7 letters, base is 1 + 4 + 7 + 1 + 1 + 4 + 1 = 19, so the state fills bytes
        // 19 to 22. A block under 23 bytes comes back unchanged. memcpy is used because that
        // offset is not aligned for an int32_t.
        if (bloque.size() >= base + 4) std::memcpy(&bloque[base], &estado, 4);
        return bloque;
    }
    void QuitaDeContenido(Bicho* o) {
        // An item that has since moved to another container, or to none, is not removed from the
        // character's list; only its own link is cleared.
        if (bicho && bicho->contenido && o->contenedor == bicho.get()) bicho->RemoveContenido(o);
        o->contenedor = nullptr;
    }
    void Ordena(int32_t tipo, Bicho* ref = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, ref);
        Ordena(o);
    }
    // Takes an order already filled in, for payloads other than a single reference. The unit gets
    // the address of the caller's object, which must live until the call returns.
    void Ordena(const Orden& o) { unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o)); }
    void Tick() { unidad->Update(); }
    // Only the state changes, so the unit can notice the end no earlier than its next Tick.
    void FinAnim() { reproductor->estado = ReproductorAnim::TERMINADA; }

    Mundo mundo;
    Mundo* anterior = nullptr;
    ServiciosPartida* serviciosAnteriores = nullptr;
    ServiciosDramaPrueba servicios;
    std::unique_ptr<Bicho> bicho;
    // Kept apart because they leave differently: objetos must be taken out of the character's
    // contents before those are deleted, while otros are only in the world.
    std::vector<std::unique_ptr<BichoEscucha>> otros, objetos;
    std::unique_ptr<ComporUsuario> unidad;
    GestorUnidadPruebaDoble* gestor = nullptr;
    ReproductorUnidadPruebaDoble* reproductor = nullptr;
};

// Records every event with its parameter.
class OyenteEventos : public Compor {
public:
    // The parameter is kept as a bare number. When it was an address, the object may be gone by
    // the time the test looks, so it is fit for comparing but not for following.
    void Mensaje(int32_t e, intptr_t p) override { eventos.emplace_back(e, p); }
    int32_t Cuenta(int32_t e) const {
        int32_t n = 0;
        for (const auto& x : eventos) n += x.first == e ? 1 : 0;
        return n;
    }
    std::vector<std::pair<int32_t, intptr_t>> eventos;
};

// Entities made by Nuevo get a separate listener as their behaviour, in contrast to BichoEscucha,
// which listens by itself. otros and oyentes must stay the same length and order, because Oyente
// matches them by index.
class UnidadAccionesPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // One rectangle, x from 0 to 2000 and y from 0 to 600, at height 0. The character is
        // placed at (150, 150), well inside it, and its polygon is set by hand to match.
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
        gestor = new GestorUnidadPruebaDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorUnidadPruebaDoble;
        // The player is initialised and given its character before the unit receives it, so the
        // unit does not get a half-prepared one.
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
    }
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        DestruyeObjeto(bicho->contenido);
        // The world lets go of its entities before any of them is destroyed.
        VaciaBichos(mundo);
        for (auto& o : otros) {
            o->compor = nullptr;
            o->volumen = nullptr;
            o->datosTipo = nullptr;
        }
        // Entities go before their listeners, with the links between them already cut in the loop
        // above.
        otros.clear();
        oyentes.clear();
        bicho->volumen = nullptr;
        bicho.reset();
        // Reverse order of declaration destroys ruidos before mundo, so the world's pointer to it
        // is cleared here.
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
        otros.push_back(std::make_unique<Bicho>(token));
        Bicho* b = otros.back().get();
        b->tipo = tipo;
        b->pos[0] = x;
        b->pos[1] = y;
        b->poligono = suelo;
        // Only borrowed: the caller keeps the type data alive for as long as the entity can use
        // it. Null leaves the entity with none.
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
        // Returned for an entity not made by Nuevo, so Cuenta gives 0 instead of failing. An
        // unexpected 0 may therefore mean that the wrong entity was passed.
        static OyenteEventos ninguno;
        return ninguno;
    }
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        // A null target writes nothing, whereas Ordena in the other two fixtures stores the null
        // reference.
        if (objetivo) o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void OrdenaPunto(int32_t tipo, float x, float y, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        // Three 4-byte floats fill offsets 0 to 11, so the polygon reference starts at 12. The
        // height is 0, as the floor's is.
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetFloat(8, 0);
        o.SetRef(12, suelo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick(int32_t movimiento) {
        gestor->estado = movimiento;
        unidad->Update();
    }
    // The action's saved block loads into a new one (made by "nueva") and saves back to the same
    // bytes; with "campo" at "malo", or cut by a byte, the load fails and releases the action.
    static void CompruebaBloque(AccionUsuario& accion, int32_t& campo, int32_t malo, AccionUsuario* (*nueva)()) {
        const auto bytes = GrabaDatos(accion);
        {
            // The first argument picks the direction: 0 loads, as here. Saving the loaded action
            // again and comparing bytes shows that no saved field was lost, without naming any of
            // them.
            std::unique_ptr<AccionUsuario> otra(nueva());
            auto r = Lector(bytes);
            ASSERT_EQ(otra->SerializaDatos(0, r.get()), 0);
            EXPECT_TRUE(otra->IsActiva());
            EXPECT_EQ(GrabaDatos(*otra), bytes);
        }
        const int32_t antes = campo;
        // The action is changed only long enough to save a block with the bad value; it is
        // restored before the checks, so the caller can go on using it.
        campo = malo;
        const auto malos = GrabaDatos(accion);
        campo = antes;
        auto corto = bytes;
        // One missing byte at the end is enough: the load must fail even though everything before
        // it is good.
        corto.pop_back();
        for (const auto& b : {malos, corto}) {
            std::unique_ptr<AccionUsuario> otra(nueva());
            auto r = Lector(b);
            EXPECT_EQ(otra->SerializaDatos(0, r.get()), 1);
            // A refused load must not leave a half-filled action: it has to end neither loaded nor
            // active.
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
    GestorUnidadPruebaDoble* gestor = nullptr;
    ReproductorUnidadPruebaDoble* anim = nullptr;
};

// Records the events an entity receives (with their parameters); event 110 uses one charge of the
// first type-data word, as the items do.
class OyenteEventosAccion : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override {
        eventos.push_back(e);
        parametros.push_back(p);
        // Lets an item run out as it is used: with the word at 2, two events 110 bring it to 0,
        // and more leave it there. With no type data the event is only recorded.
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
        // The listener lowers the same words that the entity shows through datosTipo. As these
        // pointers lead to the object's own members, an EntidadPrueba must stay where it was built
        // and not be copied.
        oyente.datos = &datos;
    }
    ~EntidadPrueba() {
        // bicho is declared first and so destroyed last; without this it would still point at
        // datos and oyente after they had gone.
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
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        documento = parser.ParseTexto("[ ]", nullptr);
        // The unit reads its settings from this document's root, so a failed parse has to stop the
        // set-up here.
        ASSERT_NE(documento, nullptr);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(documento->GetRaiz()), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorUnidadPruebaDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorUnidadPruebaDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
    }
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        DestruyeObjeto(bicho->contenido);
        if (documento) parser.FreeDocumento(documento);
        // Takes back the shared volume only, before the character is added to the list; the
        // character's own volume is cleared once the world has forgotten it.
        for (Bicho* b : propios)
            if (b->volumen == &volObjeto) b->volumen = nullptr;
        propios.push_back(bicho.get());
        for (Bicho* b : propios) mundo.OlvidaBicho(b);
        mundo.AplicaColas();
        bicho->volumen = nullptr;
        bicho.reset();
        // A test may have given the world another table, which is not this fixture's to clear.
        if (mundo.tablaSectores == tabla.get()) mundo.tablaSectores = nullptr;
        PathTool::LiberaTabla();
        PruebaMacrosObjetos::TearDown();
    }
    // The unit's action of the class, made and listed.
    template <class T> T* CreaAccion(const char* nombre) {
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), nombre)) return static_cast<T*>(unidad->CreaAccionIndice(i));
        return nullptr;
    }
    void Registra(Bicho* b, bool enSuelo = true) {
        // With enSuelo false the entity keeps the polygon it has, which suits an item that is
        // carried or placed by the test.
        if (enSuelo) b->poligono = suelo;
        // All entities without a volume share this one, so changing its size in a test changes
        // them all.
        if (!b->volumen) b->volumen = &volObjeto;
        RegistraBichos(mundo, {b});
        propios.push_back(b);
    }
    // Out of the world before a test's own entity goes.
    void Quita(Bicho* b) {
        // Taken off the list so that TearDown does not touch an entity the test has already
        // destroyed.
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
        // Goes in before Update, so the action sees the new movement state in this very tick.
        gestor->estado = estadoMovimiento;
        unidad->Update();
    }
    // The bytes of the shared fields an action of this unit saves.
    size_t TamanoBase() {
        AccionUsuario base;
        // The action is marked as loaded and given its owner by hand, since it was not made
        // through the unit.
        base.cargada = 1;
        base.bicho = bicho.get();
        StreamGrabacionEscritura w(16, 16);
        EXPECT_EQ(base.SerializaDatos(1, &w), 0);
        return w.GetTamano();
    }
    // 0 stands for no gesture waiting: gestoRetrato may still hold an old value once
    // gestoPendiente is clear.
    int32_t Gesto(const AccionUsuario& a) const { return a.gestoPendiente ? a.gestoRetrato : 0; }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    DocumentoMsb* documento = nullptr;
    // Pointers only: the list does not own the entities. One that dies before TearDown has to
    // leave through Quita first.
    std::vector<Bicho*> propios;
    EstadoLogico postura;
    ColisionCilindro volBicho, volObjeto;
    std::unique_ptr<Bicho> bicho;
    std::unique_ptr<ComporUsuario> unidad;
    GestorUnidadPruebaDoble* gestor = nullptr;
    ReproductorUnidadPruebaDoble* anim = nullptr;
};
