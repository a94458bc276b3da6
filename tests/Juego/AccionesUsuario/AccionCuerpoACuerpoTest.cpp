// The arm's-length actions on another character: the neck break behind the victim matching its
// crouch, the stun by punch, push or bottle, the syringe's doses and the pit trap, the gag of a
// stunned victim, drugging on the ground and from the backpack, the push, sticking to a character
// and stealing from it, questioning and the question's mission event, freeing a captive, the stop
// orders and the saved blocks.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUAmordazar.h"
#include "Juego/AccionesUsuario/AUAtontar.h"
#include "Juego/AccionesUsuario/AUEmpujar.h"
#include "Juego/AccionesUsuario/AUInterrogar.h"
#include "Juego/AccionesUsuario/AULiberarChusma.h"
#include "Juego/AccionesUsuario/AUNarcotizar.h"
#include "Juego/AccionesUsuario/AUPegarseABicho.h"
#include "Juego/AccionesUsuario/AURomperCuello.h"
#include "Juego/AccionesUsuario/AUUsarJeringuilla.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class GestorCuerpoDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o);
        return respuesta;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override {}
    void AbortaOrden() override { abortos++; }
    // The kinds of the orders given, in turn.
    std::vector<int32_t> Tipos() const {
        std::vector<int32_t> t;
        for (const auto& o : ordenes) t.push_back(o.tipo);
        return t;
    }
    int respuesta = 0;
    int32_t dado = EN_CURSO;
    std::vector<OrdenMovimiento> ordenes;
    int32_t abortos = 0;
};

class ReproductorCuerpoDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        animacion = a;
        estado = REPRODUCIENDO;
        framesRestantes = 1000;
        empezadas.push_back(a);
        return estado;
    }
    void Stop() override { estado = PARADA; }
    std::vector<int32_t> empezadas;
};

// The victim's behaviour: the events and parameters it gets.
class VictimaCuerpo : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override {
        eventos.push_back(e);
        parametros.push_back(p);
        if (e == AccionCuerpoACuerpo::kEventoImpacto) {
            const auto* r = reinterpret_cast<const RegistroImpacto*>(p);
            impactos.push_back(r->plantilla ? r->plantilla->datos.tipo : -1);
        }
    }
    int32_t Cuenta(int32_t e) const {
        int32_t n = 0;
        for (int32_t x : eventos) n += x == e;
        return n;
    }
    void Vacia() {
        eventos.clear();
        parametros.clear();
        impactos.clear();
    }
    std::vector<int32_t> eventos, impactos;
    std::vector<intptr_t> parametros;
};

// Counts the inventories opened side by side.
struct ServiciosExamenCuerpo : ServiciosPartida {
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void AbreExamen(Bicho* a, Bicho* b) override {
        examenes++;
        examinador = a;
        examinado = b;
    }
    int32_t examenes = 0;
    Bicho *examinador = nullptr, *examinado = nullptr;
};

int32_t TipoPlantillaCuerpo(int32_t k) {
    PlantillaOrden p;
    p.Set(k);
    return p.datos.tipo;
}

template <class T> T* CreaAccionCuerpo(ComporUsuario& u, const char* nombre) {
    for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
        if (!std::strcmp(RegistroAU::GetNombre(i), nombre)) return static_cast<T*>(u.CreaAccionIndice(i));
    return nullptr;
}

class CuerpoACuerpoPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        partidaAnterior = GetEstadoPartida();
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->motor = &motor;
        victima = std::make_unique<Bicho>("SOLDADO");
        otra = std::make_unique<Bicho>("SOLDADO2");
        for (Bicho* v : {victima.get(), otra.get()}) {
            v->vida = 100;
            v->tipoMotor = 1;
        }
        victima->estadoLogico = &posturaVictima;
        victima->compor = &oyente;
        otra->compor = &oyente2;
        // The victim stands 50 units east of the attacker, looking north.
        victima->pos[0] = 50;
        victima->angulo = 0x40000000;
        RegistraBichos(mundo, {bicho.get(), victima.get(), otra.get()});
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorCuerpoDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorCuerpoDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
        cuello = CreaAccionCuerpo<AURomperCuello>(*unidad, "AURomperCuello");
        atontar = CreaAccionCuerpo<AUAtontar>(*unidad, "AUAtontar");
        jeringuilla = CreaAccionCuerpo<AUUsarJeringuilla>(*unidad, "AUUsarJeringuilla");
        mordaza = CreaAccionCuerpo<AUAmordazar>(*unidad, "AUAmordazar");
        narcotizar = CreaAccionCuerpo<AUNarcotizar>(*unidad, "AUNarcotizar");
        empujar = CreaAccionCuerpo<AUEmpujar>(*unidad, "AUEmpujar");
        pegarse = CreaAccionCuerpo<AUPegarseABicho>(*unidad, "AUPegarseABicho");
        interrogar = CreaAccionCuerpo<AUInterrogar>(*unidad, "AUInterrogar");
        liberar = CreaAccionCuerpo<AULiberarChusma>(*unidad, "AULiberarChusma");
        ASSERT_TRUE(cuello && atontar && jeringuilla && mordaza && narcotizar && empujar && pegarse && interrogar &&
                    liberar);
        SetServiciosPartida(&servicios);
    }
    void TearDown() override {
        SetServiciosPartida(nullptr);
        bicho->motor = nullptr;
        GetEstadoPartida() = partidaAnterior;
        unidad->QuitaBicho();
        unidad.reset();
        victima->compor = otra->compor = nullptr;
        for (auto& o : objetos) bicho->contenido->Remove(o.get());
        DestruyeObjeto(bicho->contenido);
        VaciaBichos(mundo);
        bicho.reset();
        victima.reset();
        otra.reset();
        objetos.clear();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr, int32_t valor = 0) {
        Orden o;
        o.tipo = tipo;
        o.valor = valor;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }
    // An item of that type in the attacker's backpack, its first data word as given.
    Bicho* Objeto(uint32_t tipo, int32_t palabra0 = 0) {
        const std::string nombre = "OBJETO" + std::to_string(objetos.size() + 1);
        objetos.push_back(std::make_unique<Bicho>(nombre.c_str()));
        datos.push_back(std::make_unique<DatosEspecificos>());
        Bicho* o = objetos.back().get();
        o->tipo = tipo;
        o->datosTipo = datos.back().get();
        o->datosTipo->palabras[0] = palabra0;
        RegistraBichos(mundo, {o});
        EXPECT_EQ(bicho->contenido->Add(o), 0);
        return o;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoPartida partidaAnterior;
    Motor motor;
    ServiciosExamenCuerpo servicios;
    EstadoLogico postura, posturaVictima;
    VictimaCuerpo oyente, oyente2;
    std::unique_ptr<Bicho> bicho, victima, otra;
    std::vector<std::unique_ptr<Bicho>> objetos;
    std::vector<std::unique_ptr<DatosEspecificos>> datos;
    std::unique_ptr<ComporUsuario> unidad;
    GestorCuerpoDoble* gestor = nullptr;
    ReproductorCuerpoDoble* anim = nullptr;
    AURomperCuello* cuello = nullptr;
    AUAtontar* atontar = nullptr;
    AUUsarJeringuilla* jeringuilla = nullptr;
    AUAmordazar* mordaza = nullptr;
    AUNarcotizar* narcotizar = nullptr;
    AUEmpujar* empujar = nullptr;
    AUPegarseABicho* pegarse = nullptr;
    AUInterrogar* interrogar = nullptr;
    AULiberarChusma* liberar = nullptr;
};

// A questioned character that answers the question as set.
class InterrogadoCuerpo : public VictimaCuerpo {
public:
    void Mensaje(int32_t e, intptr_t p) override {
        VictimaCuerpo::Mensaje(e, p);
        if (e != AUInterrogar::kEventoPregunta) return;
        auto* r = reinterpret_cast<RegistroPregunta*>(p);
        interrogador = r->interrogador;
        codigo = r->codigo;
        r->respuesta = respuesta;
    }
    uint8_t respuesta = 1;
    Bicho* interrogador = nullptr;
    uint32_t codigo = 0;
};

// Keeps the mission events it hears.
class OyenteMisionCuerpo : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override {
        if (e == AUInterrogar::kMensajeEventoMision) eventos.push_back(uint32_t(p));
    }
    std::vector<uint32_t> eventos;
};

} // namespace

TEST_F(CuerpoACuerpoPrueba, RomperCuelloDetrasIgualandoLaPostura) {
    struct Caso {
        const char* nombre;
        uint32_t motorVictima, motorAtacante;
        int32_t cambio; // posture asked before closing in; -1 none
        const char* anim;
    };
    const Caso casos[] = {
        {"both standing", 1, 1, -1, "ROMPER_CUELLO"},
        {"crouched victim: the attacker crouches", 11, 1, 5, "ROMPER_CUELLO_EN_TIERRA"},
        {"crouched attacker: it stands up", 1, 11, 0, "ROMPER_CUELLO"},
        {"both crouched", 11, 11, -1, "ROMPER_CUELLO_EN_TIERRA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        oyente.Vacia();
        gestor->ordenes.clear();
        victima->tipoMotor = c.motorVictima;
        bicho->tipoMotor = c.motorAtacante;
        Ordena(191, victima.get(), 1);
        ASSERT_EQ(cuello->estado, AURomperCuello::ANDANDO);
        EXPECT_EQ(unidad->accionActual, cuello);
        // To the point 30 behind the victim, which looks north: 30 south of it, running.
        ASSERT_EQ(gestor->ordenes.size(), 1u);
        EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_POS);
        EXPECT_NEAR(gestor->ordenes[0].destino.x, 50, 1e-3);
        EXPECT_NEAR(gestor->ordenes[0].destino.y, -30, 1e-3);
        // Running only when standing.
        EXPECT_EQ(gestor->ordenes[0].corriendo, c.motorAtacante == 1 ? 1 : 0);
        EXPECT_EQ(oyente.Cuenta(AccionCuerpoACuerpo::kEventoAtacado), 1);
        EXPECT_EQ(cuello->sujetando, 1);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_ANGULO);
        EXPECT_EQ(gestor->ordenes.back().angulo, victima->angulo);
        Tick(GestorMovimiento::HECHO);
        if (c.cambio >= 0) {
            ASSERT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::CAMBIA_POSTURA);
            EXPECT_EQ(gestor->ordenes.back().postura, c.cambio);
            EXPECT_EQ(cuello->estado, c.cambio == 5 ? AURomperCuello::AGACHANDOSE : AURomperCuello::LEVANTANDOSE);
            // The posture change is done: the motor state follows it.
            bicho->tipoMotor = c.cambio == 5 ? 11 : 1;
            Tick(GestorMovimiento::HECHO);
        }
        ASSERT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GO_BICHO);
        EXPECT_EQ(gestor->ordenes.back().aproximacion, 5);
        EXPECT_EQ(gestor->ordenes.back().corriendo, 0);
        EXPECT_TRUE(oyente.impactos.empty());
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(cuello->estado, AURomperCuello::ROMPIENDO);
        EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion(c.anim));
        ASSERT_EQ(oyente.impactos.size(), 1u);
        EXPECT_EQ(oyente.impactos[0], TipoPlantillaCuerpo(3));
        EXPECT_EQ(cuello->animEnlazada, 1);
        EXPECT_FALSE(cuello->IsInterrumpible());
        // Killed by the break (0x20) the victim is still held until the animation ends.
        victima->flagsEstado |= 0x20;
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(cuello->estado, AURomperCuello::ROMPIENDO);
        anim->estado = ReproductorAnim::TERMINADA;
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(cuello->IsActiva());
        EXPECT_EQ(oyente.Cuenta(AccionCuerpoACuerpo::kEventoSoltado), 1);
        EXPECT_EQ(cuello->GetVictima(), nullptr);
        victima->flagsEstado = 0;
    }
}

TEST_F(CuerpoACuerpoPrueba, RomperCuelloReorientaYSeRindeAlSerVisto) {
    // A second order while walking takes the new victim and lets the first go.
    Ordena(191, victima.get());
    ASSERT_TRUE(cuello->IsActiva());
    Ordena(191, otra.get());
    EXPECT_EQ(cuello->GetVictima(), otra.get());
    EXPECT_EQ(cuello->estado, AURomperCuello::ANDANDO);
    EXPECT_EQ(oyente.Cuenta(AccionCuerpoACuerpo::kEventoSoltado), 1);
    EXPECT_EQ(oyente2.Cuenta(AccionCuerpoACuerpo::kEventoAtacado), 1);
    // Seen while walking: it ends at once and lets the victim go.
    bicho->flagsEstado |= 0x04;
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_FALSE(cuello->IsActiva());
    EXPECT_EQ(oyente2.Cuenta(AccionCuerpoACuerpo::kEventoSoltado), 1);
    // An order while seen, or on a dead victim, ends with no gesture and no hold.
    for (uint32_t muerta : {0u, 1u}) {
        SCOPED_TRACE(muerta);
        bicho->flagsEstado = muerta ? 0 : 0x04;
        victima->flagsEstado = muerta;
        oyente.Vacia();
        cuello->gestoRetrato = 0;
        const size_t ordenes = gestor->ordenes.size();
        Ordena(191, victima.get());
        EXPECT_FALSE(cuello->IsActiva());
        EXPECT_EQ(cuello->gestoRetrato, 0);
        EXPECT_EQ(oyente.Cuenta(AccionCuerpoACuerpo::kEventoAtacado), 0);
        EXPECT_EQ(gestor->ordenes.size(), ordenes);
    }
    bicho->flagsEstado = victima->flagsEstado = 0;
    // Stop while walking standing: aborted, ends once the walk no longer runs; crouched: at once.
    Ordena(191, victima.get());
    Ordena(21);
    EXPECT_EQ(cuello->estado, AURomperCuello::PARANDO);
    EXPECT_EQ(gestor->abortos, 1);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_TRUE(cuello->IsActiva());
    Tick(GestorMovimiento::PARADO);
    EXPECT_FALSE(cuello->IsActiva());
    postura.actual = EL_AGACHADO;
    Ordena(191, victima.get());
    Ordena(21);
    EXPECT_FALSE(cuello->IsActiva());
    // A refused walk ends it.
    postura.actual = EL_NORMAL;
    gestor->respuesta = 1;
    Ordena(191, victima.get());
    EXPECT_FALSE(cuello->IsActiva());
}

TEST_F(CuerpoACuerpoPrueba, AtontarAnimacionYAturdimiento) {
    struct Caso {
        const char* nombre;
        bool empuja;
        uint32_t motorAtacante;
        int32_t posturaVictima;
        const char* anim;
    };
    const Caso casos[] = {
        {"punch", false, 1, EL_NORMAL, "ATONTAR"},
        {"punch, lying victim", false, 1, EL_TUMBADO, "ATONTAR_ENEMIGO_EN_TIERRA"},
        {"punch, crouched attacker", false, 11, EL_NORMAL, "ATONTAR_EN_TIERRA"},
        {"punch, both low", false, 11, EL_AGACHADO, "ATONTAR_EN_TIERRA_A_EN_TIERRA"},
        {"push", true, 1, EL_NORMAL, "EMPUJAR"},
        {"push, both low", true, 11, EL_TUMBADO, "EMPUJAR_EN_TIERRA_A_EN_TIERRA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        oyente.Vacia();
        gestor->ordenes.clear();
        atontar->empuja = c.empuja;
        bicho->tipoMotor = c.motorAtacante;
        posturaVictima.actual = c.posturaVictima;
        Ordena(213, victima.get());
        ASSERT_EQ(atontar->estado, AUAtontar::APROXIMANDO);
        EXPECT_EQ(atontar->enCurso, 1);
        EXPECT_EQ(gestor->ordenes.back().aproximacion, 2);
        Tick(GestorMovimiento::HECHO);
        // Facing the victim, which stands east.
        ASSERT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_ANGULO);
        EXPECT_EQ(gestor->ordenes.back().angulo, 0u);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(atontar->estado, AUAtontar::GOLPEANDO);
        EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion(c.anim));
        EXPECT_EQ(oyente.Cuenta(AUAtontar::kEventoAturdido), 0);
        // The model has no such animation here: the blow lands at once and the action ends.
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(atontar->IsActiva());
        ASSERT_EQ(oyente.Cuenta(AUAtontar::kEventoAturdido), 1);
        EXPECT_EQ(oyente.parametros[0], intptr_t(GetDatoComandoAturdir(bicho.get())));
    }
}

TEST_F(CuerpoACuerpoPrueba, AtontarDuranteElGolpe) {
    // The blow animation runs (its frame not reached yet).
    Ordena(213, victima.get());
    atontar->estado = AUAtontar::GOLPEANDO;
    EXPECT_FALSE(atontar->IsInterrumpible());
    const size_t ordenes = gestor->ordenes.size();
    // Repeated on the same victim: nothing changes.
    Ordena(213, victima.get());
    EXPECT_EQ(atontar->estado, AUAtontar::GOLPEANDO);
    EXPECT_EQ(gestor->ordenes.size(), ordenes);
    EXPECT_EQ(oyente.Cuenta(AUAtontar::kEventoAturdido), 0);
    // Cut short by an order on another: the first victim is stunned all the same.
    Ordena(213, otra.get());
    EXPECT_EQ(oyente.Cuenta(AUAtontar::kEventoAturdido), 1);
    EXPECT_EQ(atontar->GetVictima(), otra.get());
    EXPECT_EQ(atontar->estado, AUAtontar::APROXIMANDO);
    // Ended by the unit (any reason) before the blow: it lands.
    atontar->estado = AUAtontar::GOLPEANDO;
    atontar->Terminar(TERMINA_MUERTE);
    EXPECT_EQ(oyente2.Cuenta(AUAtontar::kEventoAturdido), 1);
    EXPECT_FALSE(atontar->IsActiva());
    // Stop while approaching standing: aborted; crouched: ends at once.
    Ordena(213, victima.get());
    Ordena(21);
    EXPECT_EQ(atontar->estado, AUAtontar::PARANDO);
    Tick(GestorMovimiento::PARADO);
    EXPECT_FALSE(atontar->IsActiva());
}

TEST_F(CuerpoACuerpoPrueba, AtontarConBotellas) {
    {
        AUAtontar leida;
        ASSERT_EQ(leida.Init(Nodo("[ .USANDO_BOTELLAS 1 .EMPUJA 1 ]")), 0);
        EXPECT_EQ(leida.usandoBotellas, 1);
        EXPECT_EQ(leida.empuja, 1);
        AUAtontar sin;
        ASSERT_EQ(sin.Init(Nodo("[ ]")), 0);
        EXPECT_EQ(sin.usandoBotellas, 0);
        EXPECT_EQ(sin.empuja, 0);
    }
    atontar->usandoBotellas = 1;
    // No bottle: the order ends, nothing is approached.
    Ordena(213, victima.get());
    EXPECT_FALSE(atontar->IsActiva());
    EXPECT_TRUE(gestor->ordenes.empty());
    // Only a drugged bottle: it serves and is used up by the blow; in invulnerable play it is kept.
    for (bool invulnerable : {true, false}) {
        SCOPED_TRACE(invulnerable);
        GetEstadoPartida().invulnerableProtas = invulnerable;
        Bicho* botella = Objeto(TPB_BOTELLA_NARCOTIZADA);
        EstadoInterfazUnidad e;
        atontar->AplicaRepresentacion(e);
        EXPECT_EQ(e.GetPalabra(22) & 0x10001u, 0x10001u);
        EXPECT_EQ(e.GetPalabra(46), 0u);
        EXPECT_EQ(e.GetPalabra(47), 1u);
        Ordena(213, victima.get());
        ASSERT_EQ(atontar->estado, AUAtontar::APROXIMANDO);
        EXPECT_EQ(atontar->tipoObjeto, int32_t(TPB_BOTELLA_NARCOTIZADA));
        EXPECT_EQ(botella->sigueContenedor, 1);
        for (int i = 0; i < 3; i++) Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(oyente.Cuenta(AUAtontar::kEventoAturdido), 1);
        oyente.Vacia();
        EXPECT_FALSE(atontar->IsActiva());
        EXPECT_EQ(bicho->HasContenidoTipo(TPB_BOTELLA_NARCOTIZADA), invulnerable);
        // A used-up bottle is handed to the world for disposal; a kept one is not.
        EXPECT_EQ((botella->marcasMundo & FL_BICHO_A_BORRAR) != 0, !invulnerable);
        if (!invulnerable) {
            EXPECT_EQ(botella->visible, 0);
        }
        bicho->contenido->Remove(botella);
    }
    // The bottle lost during the approach: the action ends before the turn.
    Bicho* botella = Objeto(TPB_BOTELLA);
    Ordena(213, victima.get());
    ASSERT_TRUE(atontar->IsActiva());
    bicho->contenido->Remove(botella);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(atontar->IsActiva());
    EXPECT_EQ(oyente.Cuenta(AUAtontar::kEventoAturdido), 0);
}

TEST_F(CuerpoACuerpoPrueba, JeringuillaDosisHastaAgotarse) {
    Bicho* j = Objeto(TPB_JERINGUILLA, 1);
    Objeto(TPB_AMPOLLA);
    Objeto(TPB_AMPOLLA);
    EstadoInterfazUnidad e;
    jeringuilla->AplicaRepresentacion(e);
    EXPECT_TRUE(e.GetPalabra(11) & 0x80000000u);
    EXPECT_EQ(e.GetPalabra(44), 1u);
    EXPECT_EQ(e.GetPalabra(43), 2u);
    // A stunned victim, a crouched attacker.
    victima->flagsVisibilidad = AccionCuerpoACuerpo::kVisAturdido;
    bicho->tipoMotor = 11;
    Ordena(192, victima.get());
    ASSERT_EQ(jeringuilla->estado, AUUsarJeringuilla::APROXIMANDO);
    EXPECT_EQ(j->sigueContenedor, 1);
    EXPECT_TRUE(bicho->contenido->IsEnUso(j));
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(jeringuilla->estado, AUUsarJeringuilla::INYECTANDO);
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("INYECTAR_EN_TIERRA_A_EN_TIERRA"));
    EXPECT_FALSE(jeringuilla->IsInterrumpible());
    // No trigger frame on this model: the dose is given when the injection ends.
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(jeringuilla->IsActiva());
    EXPECT_EQ(oyente.Cuenta(AUUsarJeringuilla::kEventoDosis), 1);
    EXPECT_EQ(j->sigueContenedor, 1);
    EXPECT_FALSE(bicho->contenido->IsEnUso(j)) << "it may be set down again";
    EXPECT_EQ(oyente.parametros.back(), reinterpret_cast<intptr_t>(bicho.get()));
    EXPECT_EQ(j->datosTipo->palabras[0], 0);
    // Empty: the next order stops before the animation.
    const size_t empezadas = anim->empezadas.size();
    Ordena(192, victima.get());
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(jeringuilla->IsActiva());
    EXPECT_EQ(anim->empezadas.size(), empezadas);
    EXPECT_EQ(oyente.Cuenta(AUUsarJeringuilla::kEventoDosis), 1);
    // The unit's notice is taken with no effect; a dead victim is refused.
    EXPECT_TRUE(jeringuilla->OnMensaje(AUUsarJeringuilla::kMensajeJeringuilla, 0));
    victima->flagsEstado = 0x1;
    jeringuilla->gestoRetrato = 0;
    Ordena(192, victima.get());
    EXPECT_FALSE(jeringuilla->IsActiva());
    EXPECT_EQ(jeringuilla->gestoRetrato, 5);
}

TEST_F(CuerpoACuerpoPrueba, JeringuillaEnTrampaDeFoso) {
    Bicho* j = Objeto(TPB_JERINGUILLA, 5);
    DatosEspecificos datosTrampa;
    otra->tipo = TPB_TRAMPA_FOSO;
    otra->datosTipo = &datosTrampa;
    // The second type-data byte clear: event 178; set: nothing; a dose is taken either way.
    for (int32_t segundo : {0, 1}) {
        SCOPED_TRACE(segundo);
        oyente2.Vacia();
        datosTrampa.palabras[0] = segundo << 8;
        Ordena(192, otra.get());
        Tick(GestorMovimiento::HECHO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(jeringuilla->estado, AUUsarJeringuilla::INYECTANDO);
        // A new order cut the injection short: the pending dose goes first.
        Ordena(192, victima.get());
        EXPECT_EQ(oyente2.Cuenta(AUUsarJeringuilla::kEventoTrampa), segundo ? 0 : 1);
        EXPECT_EQ(oyente2.Cuenta(AUUsarJeringuilla::kEventoDosis), 0);
        EXPECT_EQ(oyente.Cuenta(AUUsarJeringuilla::kEventoDosis), 0);
        EXPECT_EQ(jeringuilla->GetVictima(), victima.get());
        jeringuilla->Terminar(TERMINA_PROPIA);
    }
    EXPECT_EQ(j->datosTipo->palabras[0], 3);
    otra->datosTipo = nullptr;
}

TEST_F(CuerpoACuerpoPrueba, AmordazarSoloAturdidos) {
    // Not stunned: refused with gesture 5.
    Ordena(246, victima.get());
    EXPECT_FALSE(mordaza->IsActiva());
    EXPECT_EQ(mordaza->gestoRetrato, 5);
    // Stunned: approach, turn, event 147 and the animation; its end marks the target.
    victima->flagsVisibilidad = AccionCuerpoACuerpo::kVisAturdido;
    mordaza->gestoRetrato = 0;
    Ordena(246, victima.get());
    ASSERT_EQ(mordaza->estado, AUAmordazar::APROXIMANDO);
    EstadoInterfazUnidad e;
    mordaza->AplicaRepresentacion(e);
    EXPECT_TRUE(e.GetPalabra(22) & 0x40000);
    EXPECT_TRUE(e.p.flagsSituacion & 0x20000000);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(oyente.Cuenta(AUAmordazar::kEventoAmordazado), 0);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(oyente.Cuenta(AUAmordazar::kEventoAmordazado), 1);
    EXPECT_EQ(anim->empezadas.back(), AUAmordazar::IdAnim());
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(mordaza->IsActiva());
    // Waking before the turn is done: gesture 5 and no event.
    oyente.Vacia();
    Ordena(246, victima.get());
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(mordaza->estado, AUAmordazar::GIRANDO);
    victima->flagsVisibilidad = 0;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(mordaza->IsActiva());
    EXPECT_EQ(mordaza->gestoRetrato, 5);
    EXPECT_EQ(oyente.Cuenta(AUAmordazar::kEventoAmordazado), 0);
    // The stop order ends it in any state.
    victima->flagsVisibilidad = AccionCuerpoACuerpo::kVisAturdido;
    Ordena(246, victima.get());
    Ordena(21);
    EXPECT_FALSE(mordaza->IsActiva());
}

namespace {

std::vector<uint8_t> GrabaAccionCuerpo(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

// Saves the running action, loads it back into a fresh one (same bytes again), then fails the
// load on a state past the last, on a cut block and on a victim that no longer exists.
template <class T>
void PruebaBloqueCuerpo(T& accion, Bicho* victima, int32_t ultimoEstado, void (*compara)(const T&, const T&)) {
    ASSERT_TRUE(accion.IsActiva());
    const auto bytes = GrabaAccionCuerpo(accion);
    {
        T otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.GetVictima(), victima);
        EXPECT_EQ(otra.estado, accion.estado);
        compara(accion, otra);
        EXPECT_EQ(GrabaAccionCuerpo(otra), bytes);
    }
    const int32_t estado = accion.estado;
    accion.estado = estado == 1 ? 2 : 1;
    const auto otroEstado = GrabaAccionCuerpo(accion);
    accion.estado = estado;
    size_t est = 0;
    while (est < bytes.size() && bytes[est] == otroEstado[est]) est++;
    ASSERT_LE(est + 4, bytes.size());
    auto conEstado = [&](int32_t e) {
        auto v = bytes;
        std::memcpy(&v[est], &e, 4);
        return v;
    };
    auto corto = bytes;
    corto.pop_back();
    // The victim's name changed to one that names nothing.
    const std::string nombre = victima->GetNombreToken();
    auto sinVictima = bytes;
    const auto donde = std::search(sinVictima.begin(), sinVictima.end(), nombre.begin(), nombre.end());
    ASSERT_NE(donde, sinVictima.end());
    *donde = 'X';
    const std::vector<uint8_t> casos[] = {conEstado(ultimoEstado + 1), conEstado(-1), corto, sinVictima};
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        T otra;
        auto r = Lector(casos[i]);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.GetVictima(), nullptr);
        EXPECT_EQ(otra.estado, 0);
    }
}

} // namespace

TEST_F(CuerpoACuerpoPrueba, BloquesGuardados) {
    Ordena(191, victima.get());
    PruebaBloqueCuerpo<AURomperCuello>(*cuello, victima.get(), AURomperCuello::PARANDO,
                                       [](const AURomperCuello& a, const AURomperCuello& b) {
                                           EXPECT_EQ(b.sujetando, a.sujetando);
                                           EXPECT_EQ(b.animEnlazada, a.animEnlazada);
                                       });
    cuello->Terminar(TERMINA_PROPIA);
    atontar->usandoBotellas = 1;
    atontar->empuja = 1;
    Objeto(TPB_BOTELLA);
    Ordena(213, victima.get());
    PruebaBloqueCuerpo<AUAtontar>(*atontar, victima.get(), AUAtontar::PARANDO,
                                  [](const AUAtontar& a, const AUAtontar& b) {
                                      EXPECT_EQ(b.tipoObjeto, a.tipoObjeto);
                                      EXPECT_EQ(b.empuja, 1);
                                      EXPECT_EQ(b.usandoBotellas, 1);
                                      EXPECT_EQ(b.enCurso, 1);
                                      EXPECT_EQ(b.golpeDado, a.golpeDado);
                                  });
    atontar->Terminar(TERMINA_PROPIA);
    Objeto(TPB_JERINGUILLA, 2);
    Ordena(192, victima.get());
    jeringuilla->golpeDado = 1;
    PruebaBloqueCuerpo<AUUsarJeringuilla>(
        *jeringuilla, victima.get(), AUUsarJeringuilla::PARANDO,
        [](const AUUsarJeringuilla&, const AUUsarJeringuilla& b) { EXPECT_EQ(b.golpeDado, 1); });
    jeringuilla->Terminar(TERMINA_PROPIA);
    victima->flagsVisibilidad = AccionCuerpoACuerpo::kVisAturdido;
    Ordena(246, victima.get());
    PruebaBloqueCuerpo<AUAmordazar>(*mordaza, victima.get(), AUAmordazar::AMORDAZANDO,
                                    [](const AUAmordazar&, const AUAmordazar& b) { EXPECT_EQ(b.enCurso, 1); });
    mordaza->Terminar(TERMINA_PROPIA);
    // Idle actions without a victim save and load.
    AURomperCuello libre;
    ASSERT_EQ(libre.Init(nullptr), 0);
    const auto vacio = GrabaAccionCuerpo(libre);
    AURomperCuello cargada;
    auto r = Lector(vacio);
    EXPECT_EQ(cargada.SerializaDatos(0, r.get()), 0);
}

TEST_F(CuerpoACuerpoPrueba, NarcotizarEnElSuelo) {
    Bicho* narcoticos = Objeto(TPB_NARCOTICOS, 3);
    // A bottle lying 50 units east (the victim's place), its behaviour listening.
    Bicho botella("BOTELLA");
    botella.tipo = TPB_BOTELLA;
    botella.pos[0] = 50;
    VictimaCuerpo oyenteBotella;
    botella.compor = &oyenteBotella;
    RegistraBichos(mundo, {&botella});
    struct Caso {
        const char* nombre;
        int32_t postura;
        std::vector<const char*> anims;
    };
    const Caso casos[] = {
        {"standing", EL_NORMAL, {"DE_PIE_A_CUCLILLAS", "CUCLILLAS_ACTIVIDAD", "CUCLILLAS_A_DE_PIE"}},
        {"crouched", EL_AGACHADO, {"CUCLILLAS_ACTIVIDAD"}},
    };
    int32_t dosis = 3;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        postura.actual = c.postura;
        oyenteBotella.Vacia();
        anim->empezadas.clear();
        Ordena(298, &botella);
        ASSERT_EQ(narcotizar->estado, AUNarcotizar::APROXIMANDO);
        EXPECT_EQ(narcoticos->sigueContenedor, 1);
        EXPECT_TRUE(bicho->contenido->IsEnUso(narcoticos));
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_POS);
        // Each animation plays until it ends; the narcotic goes on when the work ends.
        for (int i = 0; i < 8 && narcotizar->IsActiva(); i++) {
            Tick(GestorMovimiento::HECHO);
            anim->estado = ReproductorAnim::TERMINADA;
        }
        EXPECT_FALSE(narcotizar->IsActiva());
        ASSERT_EQ(anim->empezadas.size(), c.anims.size());
        for (size_t i = 0; i < c.anims.size(); i++) EXPECT_EQ(anim->empezadas[i], FindIdAnimacion(c.anims[i])) << i;
        EXPECT_EQ(oyenteBotella.Cuenta(AUNarcotizar::kEventoNarcotizado), 1);
        EXPECT_EQ(narcoticos->datosTipo->palabras[0], --dosis);
        EXPECT_FALSE(bicho->contenido->IsEnUso(narcoticos)) << "they may be set down again";
    }
    // A box of bottles already drugged is refused; the stop order ends the walk.
    botella.tipo = TPB_CAJADEBOTELLAS;
    DatosEspecificos caja;
    caja.palabras[0] = 1;
    botella.datosTipo = &caja;
    narcotizar->gestoRetrato = 0;
    Ordena(298, &botella);
    EXPECT_FALSE(narcotizar->IsActiva());
    EXPECT_EQ(narcotizar->gestoRetrato, 5);
    caja.palabras[0] = 0;
    Ordena(298, &botella);
    ASSERT_TRUE(narcotizar->IsActiva());
    Ordena(21);
    EXPECT_FALSE(narcotizar->IsActiva());
    EXPECT_EQ(oyenteBotella.Cuenta(AUNarcotizar::kEventoNarcotizado), 1);
    botella.datosTipo = nullptr;
    botella.compor = nullptr;
    QuitaBicho(mundo, &botella);
}

TEST_F(CuerpoACuerpoPrueba, NarcotizarDesdeLaMochila) {
    Bicho* narcoticos = Objeto(TPB_NARCOTICOS, 2);
    Bicho* botella = Objeto(TPB_BOTELLA);
    Bicho* caja = Objeto(TPB_CAJADEBOTELLAS);
    VictimaCuerpo oyenteBotella, oyenteCaja;
    botella->compor = &oyenteBotella;
    caja->compor = &oyenteCaja;
    auto Usa = [&](Bicho* a, Bicho* b) {
        Orden o;
        o.tipo = 299;
        o.SetRef(0, a);
        o.SetRef(4, b);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    };
    // In invulnerable play the dose stays.
    GetEstadoPartida().invulnerable = true;
    Usa(botella, narcoticos);
    EXPECT_EQ(narcoticos->datosTipo->palabras[0], 2);
    GetEstadoPartida().invulnerable = false;
    // Either order drugs the other item at once, one dose each; the action never runs.
    Usa(narcoticos, botella);
    EXPECT_FALSE(narcotizar->IsActiva());
    EXPECT_EQ(oyenteBotella.Cuenta(AUNarcotizar::kEventoNarcotizado), 2);
    EXPECT_EQ(narcoticos->datosTipo->palabras[0], 1);
    // Neither item is narcotics: nothing.
    Usa(botella, caja);
    EXPECT_EQ(oyenteCaja.Cuenta(AUNarcotizar::kEventoNarcotizado), 0);
    // The last dose, on a box: the box byte is set and the spent narcotics leave the backpack.
    Usa(caja, narcoticos);
    EXPECT_EQ(oyenteCaja.Cuenta(AUNarcotizar::kEventoNarcotizado), 1);
    EXPECT_EQ(narcoticos->datosTipo->palabras[1] & 0xff, 1);
    EXPECT_FALSE(bicho->HasContenidoTipo(TPB_NARCOTICOS));
    EXPECT_EQ(narcoticos->visible, 0);
    EXPECT_TRUE(narcoticos->marcasMundo & FL_BICHO_A_BORRAR);
    // Without narcotics nothing more is drugged.
    Usa(narcoticos, botella);
    EXPECT_EQ(oyenteBotella.Cuenta(AUNarcotizar::kEventoNarcotizado), 2);
    botella->compor = caja->compor = nullptr;
}

// Drugging and questioning with no target, the character itself or a target of the wrong kind: the
// refusal gesture, and the action, the walk, the doses and the action-in-progress byte as they were.
TEST_F(CuerpoACuerpoPrueba, OrdenSinObjetivoValidoSeRechaza) {
    Bicho* narcoticos = Objeto(TPB_NARCOTICOS, 2);
    victima->flagsControl = 0;
    struct Caso {
        const char* nombre;
        int32_t tipo;
        Bicho* objetivo;
        AccionUsuario* accion;
    };
    const Caso casos[] = {
        {"drugging nothing", 298, nullptr, narcotizar},
        {"drugging a character", 298, victima.get(), narcotizar},
        {"drugging the narcotics", 298, narcoticos, narcotizar},
        {"questioning nothing", 274, nullptr, interrogar},
        {"questioning oneself", 274, bicho.get(), interrogar},
        {"questioning one not held at gunpoint", 274, victima.get(), interrogar},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gestor->ordenes.clear();
        c.accion->gestoRetrato = 0;
        Ordena(c.tipo, c.objetivo, 1);
        EXPECT_EQ(c.accion->gestoRetrato, 5);
        EXPECT_FALSE(c.accion->IsActiva());
        EXPECT_TRUE(gestor->ordenes.empty());
        EXPECT_EQ(bicho->accionEnCurso, 0);
        EXPECT_EQ(narcoticos->datosTipo->palabras[0], 2);
        EXPECT_EQ(unidad->interrogado, nullptr);
    }
}

TEST_F(CuerpoACuerpoPrueba, EmpujarEventosYRechazos) {
    // Without the close-combat bit: gesture 5, nothing sent.
    Ordena(225, victima.get());
    EXPECT_FALSE(empujar->IsActiva());
    EXPECT_EQ(empujar->gestoRetrato, 5);
    EXPECT_TRUE(oyente.eventos.empty());
    victima->flagsControl = 0x4;
    // A refused walk ends with no gesture.
    empujar->gestoRetrato = 0;
    gestor->respuesta = 1;
    Ordena(225, victima.get());
    EXPECT_FALSE(empujar->IsActiva());
    EXPECT_EQ(empujar->gestoRetrato, 0);
    gestor->respuesta = 0;
    oyente.Vacia();
    Ordena(225, victima.get());
    ASSERT_EQ(empujar->estado, AUEmpujar::APROXIMANDO);
    EXPECT_EQ(oyente.eventos, std::vector<int32_t>{AUEmpujar::kEventoAproximacion});
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_POS);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(empujar->estado, AUEmpujar::EMPUJANDO);
    EXPECT_EQ(anim->empezadas.back(), AUEmpujar::IdAnim());
    EXPECT_EQ(oyente.Cuenta(AUEmpujar::kEventoEmpujado), 1);
    // Running, another order does not interrupt it.
    Ordena(213, victima.get());
    EXPECT_EQ(unidad->accionActual, empujar);
    EXPECT_EQ(empujar->estado, AUEmpujar::EMPUJANDO);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(empujar->IsActiva());
    EXPECT_EQ(oyente.Cuenta(AUEmpujar::kEventoFin), 1);
    // The bit lost during the approach ends it.
    Ordena(225, victima.get());
    victima->flagsControl = 0;
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_FALSE(empujar->IsActiva());
    EstadoInterfazUnidad e;
    empujar->AplicaRepresentacion(e);
    EXPECT_TRUE(e.GetPalabra(12) & 0x400000);
}

TEST_F(CuerpoACuerpoPrueba, PegarseSigueYSuelta) {
    // Standing: stuck once there; crouched: stands up first.
    for (int32_t p : {EL_NORMAL, EL_AGACHADO}) {
        SCOPED_TRACE(p);
        postura.actual = p;
        oyente.Vacia();
        Ordena(222, victima.get());
        ASSERT_EQ(pegarse->estado, AUPegarseABicho::APROXIMANDO);
        EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GO_BICHO);
        Tick(GestorMovimiento::HECHO);
        if (p != EL_NORMAL) {
            ASSERT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::CAMBIA_POSTURA);
            EXPECT_EQ(gestor->ordenes.back().postura, 0);
            Tick(GestorMovimiento::HECHO);
        }
        ASSERT_EQ(pegarse->estado, AUPegarseABicho::PEGADO);
        EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GO_BICHO_B);
        EXPECT_TRUE(bicho->flagsVisibilidad & AUPegarseABicho::kVisPegado);
        EXPECT_EQ(oyente.Cuenta(AUPegarseABicho::kEventoPegado), 1);
        EXPECT_EQ(motor.GetPareja(), victima.get());
        EstadoInterfazUnidad e;
        pegarse->AplicaRepresentacion(e);
        EXPECT_EQ(e.pegadoA, victima.get());
        // Following while the close-following runs; message 172 lets go on the next tick.
        Tick(GestorMovimiento::EN_CURSO);
        EXPECT_TRUE(pegarse->IsActiva());
        EXPECT_TRUE(pegarse->OnMensaje(AUPegarseABicho::kMensajeSoltar, 0));
        EXPECT_TRUE(pegarse->IsActiva());
        Tick(GestorMovimiento::EN_CURSO);
        EXPECT_FALSE(pegarse->IsActiva());
        EXPECT_EQ(pegarse->soltarPedido, 0);
        EXPECT_EQ(oyente.Cuenta(AUPegarseABicho::kEventoSeparado), 1);
        EXPECT_FALSE(bicho->flagsVisibilidad & AUPegarseABicho::kVisPegado);
        EXPECT_EQ(motor.GetPareja(), nullptr);
    }
    // The followed character dead, out of action or locked: the following ends on the next tick.
    postura.actual = EL_NORMAL;
    for (uint32_t bit : {0x01u, 0x20u, AUPegarseABicho::kBloqueado}) {
        SCOPED_TRACE(bit);
        Ordena(222, victima.get());
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(pegarse->estado, AUPegarseABicho::PEGADO);
        victima->flagsEstado = bit;
        Tick(GestorMovimiento::EN_CURSO);
        EXPECT_FALSE(pegarse->IsActiva());
        victima->flagsEstado = 0;
    }
}

TEST_F(CuerpoACuerpoPrueba, PegarseRobaYDejaDeExaminar) {
    Ordena(222, victima.get());
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(pegarse->estado, AUPegarseABicho::PEGADO);
    // Not selectable now (another side's character in a per-character game): refused, nothing opens.
    GetEstadoPartida().controlPorPersonaje = true;
    GetEstadoPartida().bandoLocal = bicho->bando + 1;
    Ordena(224);
    EXPECT_EQ(pegarse->gestoRetrato, 5);
    EXPECT_EQ(pegarse->estado, AUPegarseABicho::PEGADO);
    EXPECT_EQ(servicios.examenes, 0);
    GetEstadoPartida().controlPorPersonaje = false;
    GetEstadoPartida().controlables = true;
    Ordena(224);
    ASSERT_EQ(pegarse->estado, AUPegarseABicho::ROBANDO);
    EXPECT_EQ(servicios.examenes, 1);
    EXPECT_EQ(servicios.examinador, bicho.get());
    EXPECT_EQ(servicios.examinado, victima.get());
    // Both stay locked while stealing; the lock does not end it.
    Tick(GestorMovimiento::PARADO);
    EXPECT_TRUE(pegarse->IsActiva());
    EXPECT_TRUE(bicho->flagsEstado & AUPegarseABicho::kBloqueado);
    EXPECT_TRUE(victima->flagsEstado & AUPegarseABicho::kBloqueado);
    Ordena(97);
    EXPECT_FALSE(pegarse->IsActiva());
    EXPECT_FALSE(bicho->flagsEstado & AUPegarseABicho::kBloqueado);
    EXPECT_FALSE(victima->flagsEstado & AUPegarseABicho::kBloqueado);
    EXPECT_EQ(oyente.Cuenta(AUPegarseABicho::kEventoSeparado), 1);
    // Let go by order while approaching: no parting event (it never stuck).
    Ordena(222, victima.get());
    Ordena(223);
    EXPECT_FALSE(pegarse->IsActiva());
    EXPECT_EQ(oyente.Cuenta(AUPegarseABicho::kEventoSeparado), 1);
}

TEST_F(CuerpoACuerpoPrueba, BloquesGuardadosDeNarcoticoEmpujeYPegado) {
    Objeto(TPB_NARCOTICOS, 2);
    Bicho* botella = Objeto(TPB_BOTELLA);
    Ordena(298, botella);
    ASSERT_TRUE(narcotizar->IsActiva());
    narcotizar->golpeDado = 1;
    const auto bytes = GrabaAccionCuerpo(*narcotizar);
    {
        AUNarcotizar leida;
        auto r = Lector(bytes);
        ASSERT_EQ(leida.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(leida.GetObjetivo(), botella);
        EXPECT_EQ(leida.golpeDado, 1);
        EXPECT_EQ(GrabaAccionCuerpo(leida), bytes);
        // The object gone: the load fails and frees the action.
        QuitaBicho(mundo, botella);
        AUNarcotizar sin;
        auto r2 = Lector(bytes);
        EXPECT_EQ(sin.SerializaDatos(0, r2.get()), 1);
        EXPECT_EQ(sin.cargada, 0);
        EXPECT_EQ(sin.GetObjetivo(), nullptr);
        RegistraBichos(mundo, {botella});
    }
    narcotizar->Terminar(TERMINA_PROPIA);
    victima->flagsControl = 0x4;
    Ordena(225, victima.get());
    PruebaBloqueCuerpo<AUEmpujar>(*empujar, victima.get(), AUEmpujar::EMPUJANDO,
                                  [](const AUEmpujar&, const AUEmpujar&) {});
    empujar->Terminar(TERMINA_PROPIA);
    Ordena(222, victima.get());
    pegarse->soltarPedido = 1;
    PruebaBloqueCuerpo<AUPegarseABicho>(
        *pegarse, victima.get(), AUPegarseABicho::ROBANDO,
        [](const AUPegarseABicho&, const AUPegarseABicho& b) { EXPECT_EQ(b.soltarPedido, 1); });
    pegarse->Terminar(TERMINA_PROPIA);
}

TEST_F(CuerpoACuerpoPrueba, InterrogarYPreguntar) {
    Mision mision;
    ASSERT_EQ(mision.Load(nullptr), 0);
    mundo.mision = &mision;
    Bicho testigo("TESTIGO");
    OyenteMisionCuerpo oyenteMision;
    testigo.compor = &oyenteMision;
    RegistraBichos(mundo, {&testigo});
    const uint32_t clave = CodigoEvento("CLAV");
    ASSERT_EQ(mision.AddReceptorEvento(int32_t(clave), &testigo), 0);
    // The question is read from the description; attaching registers the questioner for its event.
    ASSERT_EQ(interrogar->Init(Nodo("[ .PREGUNTA CLAV ]")), 0);
    EXPECT_EQ(interrogar->codigoPregunta, clave);
    ASSERT_EQ(interrogar->SetBicho(bicho.get(), unidad.get()), 0);
    bicho->compor = unidad.get();
    InterrogadoCuerpo preguntado;
    victima->compor = &preguntado;
    // Without the questionable bit: refused.
    Ordena(274, victima.get());
    EXPECT_FALSE(interrogar->IsActiva());
    EXPECT_EQ(interrogar->gestoRetrato, 5);
    victima->flagsControl = AUInterrogar::kInterrogable | AUInterrogar::kEncarado;
    Ordena(274, victima.get(), 1);
    ASSERT_EQ(interrogar->estado, AUInterrogar::APROXIMANDO);
    EXPECT_EQ(gestor->ordenes.back().aproximacion, 2);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(interrogar->estado, AUInterrogar::GIRANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_POS);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(interrogar->IsActiva());
    EXPECT_EQ(preguntado.Cuenta(AUInterrogar::kEventoInterrogado), 1);
    EXPECT_EQ(unidad->interrogado, victima.get());
    // Orders 275 and 276 reach the action through the unit although it has ended.
    auto Directa = [&](int32_t tipo) {
        Ordena(tipo);
        EXPECT_FALSE(interrogar->IsActiva());
        EXPECT_EQ(unidad->accionActual, nullptr);
    };
    // An answer other than 1 fires nothing.
    preguntado.respuesta = 2;
    Directa(276);
    EXPECT_EQ(preguntado.Cuenta(AUInterrogar::kEventoPregunta), 1);
    EXPECT_EQ(preguntado.interrogador, bicho.get());
    EXPECT_EQ(preguntado.codigo, clave);
    EXPECT_TRUE(oyenteMision.eventos.empty());
    EstadoInterfazUnidad antes;
    interrogar->AplicaRepresentacion(antes);
    EXPECT_TRUE(antes.GetPalabra(22) & 0x2000);
    // Answered: the event fires and reaches the questioner's action, which shows it answered.
    preguntado.respuesta = 1;
    Directa(276);
    EXPECT_EQ(oyenteMision.eventos, std::vector<uint32_t>{clave});
    EXPECT_EQ(interrogar->respondida, 1);
    EstadoInterfazUnidad despues;
    interrogar->AplicaRepresentacion(despues);
    EXPECT_FALSE(despues.GetPalabra(22) & 0x2000);
    // Another event's message is handled and changes nothing.
    interrogar->respondida = 0;
    EXPECT_TRUE(interrogar->OnMensaje(AUInterrogar::kMensajeEventoMision, 1234));
    EXPECT_EQ(interrogar->respondida, 0);
    // Stop questioning: event 213 and the unit leaves its questioning state.
    Directa(275);
    EXPECT_EQ(preguntado.Cuenta(AUInterrogar::kEventoFinInterrogatorio), 1);
    EXPECT_EQ(unidad->interrogado, nullptr);
    // Nobody questioned: the question goes nowhere.
    Directa(276);
    EXPECT_EQ(preguntado.Cuenta(AUInterrogar::kEventoPregunta), 2);
    // Order 21 while approaching: standing it stops first; crouched it ends at once.
    Ordena(274, victima.get());
    Ordena(21);
    EXPECT_EQ(interrogar->estado, AUInterrogar::PARANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(interrogar->IsActiva());
    postura.actual = EL_AGACHADO;
    Ordena(274, victima.get());
    Ordena(21);
    EXPECT_FALSE(interrogar->IsActiva());
    postura.actual = EL_NORMAL;
    // The character losing the facing bit during the turn ends it without questioning.
    unidad->SetInterrogando(nullptr);
    Ordena(274, victima.get());
    Tick(GestorMovimiento::HECHO);
    victima->flagsControl = AUInterrogar::kInterrogable;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(interrogar->IsActiva());
    EXPECT_EQ(unidad->interrogado, nullptr);
    victima->compor = &oyente;
    bicho->compor = nullptr;
    testigo.compor = nullptr;
    mundo.mision = nullptr;
}

TEST_F(CuerpoACuerpoPrueba, LiberarCautivo) {
    // Not a captive: refused.
    Ordena(273, victima.get());
    EXPECT_FALSE(liberar->IsActiva());
    EXPECT_EQ(liberar->gestoRetrato, 5);
    for (Bicho* b : {victima.get(), otra.get()}) b->flagsControl = AULiberarChusma::kLiberable;
    Ordena(273, victima.get());
    ASSERT_EQ(liberar->estado, AULiberarChusma::APROXIMANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::GIRA_ANGULO);
    EXPECT_EQ(gestor->ordenes.back().angulo, 0u);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(liberar->estado, AULiberarChusma::LIBERANDO);
    EXPECT_EQ(oyente.Cuenta(AULiberarChusma::kEventoLiberado), 1);
    EXPECT_EQ(anim->empezadas.back(), AULiberarChusma::IdAnim());
    // The same captive again: no change; another: the approach restarts.
    const size_t ordenes = gestor->ordenes.size();
    Ordena(273, victima.get());
    EXPECT_EQ(liberar->estado, AULiberarChusma::LIBERANDO);
    EXPECT_EQ(gestor->ordenes.size(), ordenes);
    Ordena(273, otra.get());
    EXPECT_EQ(liberar->estado, AULiberarChusma::APROXIMANDO);
    EXPECT_EQ(liberar->GetVictima(), otra.get());
    EXPECT_EQ(anim->estado, ReproductorAnim::PARADA);
    // A crouched liberator keeps its in-progress byte when the action ends.
    for (uint32_t motorAtacante : {11u, 1u}) {
        SCOPED_TRACE(motorAtacante);
        bicho->tipoMotor = motorAtacante;
        Ordena(273, victima.get());
        EXPECT_EQ(bicho->accionEnCurso, 1);
        Ordena(21);
        EXPECT_FALSE(liberar->IsActiva());
        EXPECT_EQ(bicho->accionEnCurso, motorAtacante == 11 ? 1 : 0);
    }
    bicho->tipoMotor = 1;
    // The animation over: the action ends.
    Ordena(273, victima.get());
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(liberar->IsActiva());
}

TEST_F(CuerpoACuerpoPrueba, BloquesGuardadosDeInterrogarYLiberar) {
    victima->flagsControl = AUInterrogar::kInterrogable | AULiberarChusma::kLiberable;
    interrogar->codigoPregunta = CodigoEvento("CLAV");
    interrogar->respondida = 1;
    Ordena(274, victima.get());
    PruebaBloqueCuerpo<AUInterrogar>(*interrogar, victima.get(), AUInterrogar::PARANDO,
                                     [](const AUInterrogar& a, const AUInterrogar& b) {
                                         EXPECT_EQ(b.codigoPregunta, a.codigoPregunta);
                                         EXPECT_EQ(b.respondida, 1);
                                     });
    interrogar->Terminar(TERMINA_PROPIA);
    Ordena(273, victima.get());
    PruebaBloqueCuerpo<AULiberarChusma>(*liberar, victima.get(), AULiberarChusma::LIBERANDO,
                                        [](const AULiberarChusma&, const AULiberarChusma&) {});
    liberar->Terminar(TERMINA_PROPIA);
}
