// The sniper rifle and the rifle at a window: the draw and shot of one order, the refused shot,
// the pole (the motor turns and the pole animations play), the ends by reason, the sight's view,
// the window orders and the saved blocks.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUApuntarPorTransfer.h"
#include "Juego/AccionesUsuario/AUDispararRifle.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class GestorRifle : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o.tipo);
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override { paradas++; }
    void AbortaOrden() override {}
    std::vector<int32_t> ordenes;
    int32_t dado = HECHO;
    int32_t paradas = 0;
};

class ReproductorRifle : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        empezadas.push_back(a);
        return estado = REPRODUCIENDO;
    }
    void Stop() override {
        paradas++;
        estado = PARADA;
    }
    std::vector<int32_t> empezadas;
    int32_t paradas = 0;
};

class MotorRifle : public Motor {
public:
    int32_t GetEstado() override { return enCurso ? ESTADO_EN_CURSO : ESTADO_HECHO; }
    void GirarA(uint32_t a) override { giros.push_back(a); }
    intptr_t PosteAccion(const ArgsMotor&) override {
        ops.push_back("PosteAccion");
        return 0;
    }
    intptr_t SalirPoste(const ArgsMotor&) override {
        ops.push_back("SalirPoste");
        return 0;
    }
    intptr_t SalirActividad(const ArgsMotor&) override {
        ops.push_back("SalirActividad");
        return 0;
    }
    std::vector<uint32_t> giros;
    std::vector<std::string> ops;
    bool enCurso = false;
};

class ServiciosRifle : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    int32_t AddEventoDrama(Bicho*, int32_t tipo, Bicho* ventana) override {
        EXPECT_EQ(tipo, 4);
        abiertas.push_back(ventana);
        return 70 + int32_t(abiertas.size());
    }
    void RemoveEventoDrama(int32_t id) override { quitados.push_back(id); }
    std::vector<Bicho*> abiertas;
    std::vector<int32_t> quitados;
};

class AUDispararRiflePrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        SetServiciosPartida(&servicios);
        sectores = CargaFuenteSector("V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\n"
                                     "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(sectores);
        mundo.tablaSectores = sectores.get();
        suelo = sectores->GetSector(0)->GetPoligono(0);
        cuerpo.Set(18, 3);
        cuerpo.altura = 18;
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        // At (500, 500) looking east.
        bicho->pos[0] = bicho->pos[1] = 500;
        bicho->poligono = suelo;
        bicho->volumen = &cuerpo;
        bicho->motor = &motor;
        soldado = std::make_unique<Bicho>("SOLDADO1");
        soldado->pos[0] = 900, soldado->pos[1] = 500;
        soldado->poligono = suelo;
        soldado->flagsA |= 0x2;
        rifle = std::make_unique<Bicho>("RIFLE1");
        rifle->tipo = TPB_RIFLE_FRANCO;
        datosRifle.palabras[1] = 5;
        rifle->datosTipo = &datosRifle;
        RegistraBichos(mundo, {bicho.get(), soldado.get()});
        bicho->contenido = new ContenidoBicho;
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        auto* e = new EntradaContenido;
        e->bicho = rifle.get();
        bicho->contenido->GetLista().Add(e);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorRifle;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorRifle;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
        accion = Crea<AUDispararRifle>("AUDispararRifle");
        ASSERT_NE(accion, nullptr);
        // The unit's record gives the character the rifle's capability and weapon word.
        Tick();
        Tick();
        ASSERT_TRUE(bicho->personaje && bicho->personaje->armaFusilMirilla);
    }
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        delete bicho->contenido;
        bicho->contenido = nullptr;
        bicho->motor = nullptr;
        bicho->volumen = nullptr;
        bicho.reset();
        soldado.reset();
        rifle.reset();
        mundo.tablaSectores = nullptr;
        SetServiciosPartida(nullptr);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    template <class T> T* Crea(const char* nombre) {
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), nombre)) return static_cast<T*>(unidad->CreaAccionIndice(i));
        return nullptr;
    }
    void Ordena(int32_t tipo, void* ref) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, ref);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void OrdenaPunto(int32_t tipo, float x, float y) {
        Orden o;
        o.tipo = tipo;
        o.SetFloat(0, x);
        o.SetFloat(4, y);
        o.SetFloat(8, 0);
        o.SetRef(12, suelo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick() { unidad->Update(); }
    int32_t Gesto() const { return accion->gestoPendiente ? accion->gestoRetrato : 0; }
    bool Marcado() const { return rifle->sigueContenedor != 0; }

    Mundo mundo;
    Mundo* anterior = nullptr;
    ServiciosRifle servicios;
    std::unique_ptr<TablaSectores> sectores;
    PoligonoSuelo* suelo = nullptr;
    ColisionCilindro cuerpo;
    MotorRifle motor;
    DatosEspecificos datosRifle;
    std::unique_ptr<Bicho> bicho, soldado, rifle;
    std::unique_ptr<ComporUsuario> unidad;
    GestorRifle* gestor = nullptr;
    ReproductorRifle* anim = nullptr;
    AUDispararRifle* accion = nullptr;
};

std::vector<uint8_t> GrabaRifle(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

// With the rifle away a shoot order draws and fires in the same tick: the fire animation follows
// the draw at once, one round is spent and the rifle is marked; a second order during the shot is
// refused with gesture 5; the shot ends in the drawn state.
TEST_F(AUDispararRiflePrueba, OrdenConRifleGuardadoDesenfundaYDisparaYa) {
    Ordena(AUDispararRifle::V_DISPARA_RIFLE_A_BICHO, soldado.get());
    EXPECT_EQ(accion->estado, AUDispararRifle::DISPARANDO);
    const std::vector<int32_t> esperadas = {FindIdAnimacion("DESENFUNDAR_FUSIL"), FindIdAnimacion("DISPARAR_FUSIL")};
    EXPECT_EQ(anim->empezadas, esperadas);
    EXPECT_EQ(datosRifle.palabras[1], 4);
    EXPECT_EQ(unidad->armaPreparada, 0);
    EXPECT_TRUE(Marcado());
    EXPECT_TRUE(gestor->ordenes.empty());

    Ordena(AUDispararRifle::V_DISPARA_RIFLE_A_BICHO, soldado.get());
    EXPECT_EQ(Gesto(), 5);
    EXPECT_EQ(datosRifle.palabras[1], 4);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    EXPECT_EQ(accion->estado, AUDispararRifle::PREPARADO);
}

// A shot the permission test refuses is not taken: the draw goes on, nothing is spent. Behind the
// sniper the target is turned to first (state 3), and the shot follows once the turn is done.
TEST_F(AUDispararRiflePrueba, RechazadoNoDisparaYDetrasGiraPrimero) {
    // Until the next tick's record the character has no weapon word for the rifle.
    bicho->personaje->armaFusilMirilla = 0;
    Ordena(AUDispararRifle::V_DISPARA_RIFLE_A_BICHO, soldado.get());
    EXPECT_EQ(accion->estado, AUDispararRifle::DESENFUNDANDO);
    EXPECT_EQ(datosRifle.palabras[1], 5);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    ASSERT_EQ(accion->estado, AUDispararRifle::PREPARADO);
    EXPECT_FLOAT_EQ(cuerpo.altura, AUDispararRifle::kAlturaDesenfundado);

    soldado->pos[0] = 100;
    gestor->dado = GestorMovimiento::EN_CURSO;
    Ordena(AUDispararRifle::V_DISPARA_RIFLE_A_BICHO, soldado.get());
    EXPECT_EQ(accion->estado, AUDispararRifle::GIRO_BICHO);
    EXPECT_EQ(gestor->ordenes.size(), 1u);
    Tick();
    EXPECT_EQ(accion->estado, AUDispararRifle::GIRO_BICHO);
    gestor->dado = GestorMovimiento::HECHO;
    Tick();
    EXPECT_EQ(accion->estado, AUDispararRifle::DISPARANDO);
    EXPECT_EQ(datosRifle.palabras[1], 4);
}

// On a pole the motor takes the shooting pose and turns the sniper toward the point; the unit's
// movement manager is never used and the pole animations play. The end returns him to climbing.
TEST_F(AUDispararRiflePrueba, EnPosteGiraElMotorYAnimacionesDePoste) {
    bicho->tipoMotor = AUDispararRifle::kFisicoPoste;
    motor.enCurso = true;
    OrdenaPunto(AUDispararRifle::V_DESENFUNDA_RIFLE, 0, 0);
    ASSERT_EQ(accion->estado, AUDispararRifle::DESENFUNDANDO);
    EXPECT_EQ(motor.ops, std::vector<std::string>{"PosteAccion"});
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("DESENFUNDAR_FUSIL_EN_POSTE"));
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    ASSERT_EQ(accion->estado, AUDispararRifle::PREPARADO);
    // The volume keeps its height on a pole.
    EXPECT_FLOAT_EQ(cuerpo.altura, 18);

    OrdenaPunto(AUDispararRifle::V_DISPARA_RIFLE_A_POSICION, 500, 900);
    EXPECT_EQ(accion->estado, AUDispararRifle::GIRO_POS);
    ASSERT_EQ(motor.giros.size(), 1u);
    EXPECT_EQ(motor.giros[0], AnguloEntrePuntos(500, 900, 500, 500));
    EXPECT_TRUE(gestor->ordenes.empty());
    Tick();
    EXPECT_EQ(accion->estado, AUDispararRifle::GIRO_POS);
    motor.enCurso = false;
    Tick();
    EXPECT_EQ(accion->estado, AUDispararRifle::DISPARANDO);
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("DISPARAR_FUSIL_EN_POSTE"));

    accion->Terminar(TERMINA_PROPIA);
    EXPECT_EQ(motor.ops.back(), "SalirPoste");
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_FALSE(Marcado());
    EXPECT_EQ(unidad->armaPreparada, 1);
}

// The ends by reason: reason 0 undoes only the pole pose, the mark, the ready flag and the view;
// another reason also stops the animation and gives the volume its first height back; while the
// posting action is about to start only the view is closed.
TEST_F(AUDispararRiflePrueba, TerminarSegunRazon) {
    Bicho ventana("VENTANA1");
    struct Caso {
        int32_t razon;
        int32_t ultimaOrden;
        bool salePoste, paraAnim;
        float altura;
    };
    const Caso casos[] = {
        {TERMINA_MUERTE, 0, true, false, AUDispararRifle::kAlturaDesenfundado},
        {TERMINA_ORDEN, 0, true, true, 18},
        {TERMINA_ORDEN, ComporUsuario::kCodigoApostarse, false, false, AUDispararRifle::kAlturaDesenfundado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.razon * 100 + c.ultimaOrden);
        bicho->tipoMotor = AUDispararRifle::kFisicoPoste;
        motor.ops.clear();
        OrdenaPunto(AUDispararRifle::V_DESENFUNDA_RIFLE, 0, 0);
        ASSERT_EQ(accion->estado, AUDispararRifle::DESENFUNDANDO);
        // Down from the pole the draw's end raises the volume.
        bicho->tipoMotor = 1;
        anim->estado = ReproductorAnim::TERMINADA;
        Tick();
        ASSERT_FLOAT_EQ(cuerpo.altura, AUDispararRifle::kAlturaDesenfundado);
        bicho->tipoMotor = AUDispararRifle::kFisicoPoste;
        accion->ventanaMira = &ventana;
        accion->vistaMiraAbierta = 1;
        accion->idVistaMira = 77;
        servicios.quitados.clear();
        unidad->codigoUltimaOrden = c.ultimaOrden;
        const int32_t paradas = anim->paradas;
        accion->Terminar(c.razon);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(servicios.quitados, std::vector<int32_t>{77});
        EXPECT_EQ(accion->ventanaMira, nullptr);
        EXPECT_EQ(motor.ops.back() == "SalirPoste", c.salePoste);
        EXPECT_EQ(!Marcado(), c.salePoste);
        EXPECT_EQ(unidad->armaPreparada, c.salePoste ? 1 : 0);
        EXPECT_EQ(anim->paradas > paradas, c.paraAnim);
        EXPECT_FLOAT_EQ(cuerpo.altura, c.altura);
        cuerpo.altura = 18;
        unidad->codigoUltimaOrden = 0;
        FindContenidoMarca(bicho.get(), TPB_RIFLE_FRANCO, 0);
        unidad->accionActual = nullptr;
    }
}

// Holster orders: 4 puts the rifle away and ends when the animation stops; 21 in the holster ends
// at once. A grip lost on a pole leaves the activity and ends once the motor is done.
TEST_F(AUDispararRiflePrueba, EnfundarYAgarrePerdido) {
    OrdenaPunto(AUDispararRifle::V_DESENFUNDA_RIFLE, 0, 0);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    ASSERT_EQ(accion->estado, AUDispararRifle::PREPARADO);
    ASSERT_TRUE(accion->OnEvento(Orden{AUDispararRifle::V_ENFUNDA_ARMA}));
    EXPECT_EQ(accion->estado, AUDispararRifle::ENFUNDANDO);
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("ENFUNDAR_FUSIL"));
    ASSERT_TRUE(accion->OnEvento(Orden{AUDispararRifle::V_DEJA_DE_IR}));
    EXPECT_FALSE(accion->IsActiva());

    OrdenaPunto(AUDispararRifle::V_DESENFUNDA_RIFLE, 0, 0);
    ASSERT_EQ(accion->estado, AUDispararRifle::DESENFUNDANDO);
    motor.enCurso = true;
    EXPECT_TRUE(accion->OnMensaje(AUDispararRifle::kMensajeSinAgarre, 0));
    EXPECT_EQ(accion->estado, AUDispararRifle::SIN_AGARRE);
    EXPECT_EQ(motor.ops.back(), "SalirActividad");
    Tick();
    EXPECT_EQ(accion->estado, AUDispararRifle::SIN_AGARRE);
    motor.enCurso = false;
    Tick();
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_FALSE(accion->OnEvento(Orden{5}));
}

// The interface: active and drawing bits, the rifle bit, its rounds and the open view's window.
TEST_F(AUDispararRiflePrueba, Representacion) {
    Bicho ventana("VENTANA1");
    OrdenaPunto(AUDispararRifle::V_DESENFUNDA_RIFLE, 0, 0);
    accion->ventanaMira = &ventana;
    accion->vistaMiraAbierta = 1;
    EstadoInterfazUnidad e;
    e.p.flagsSituacion = 0;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.flagsSituacion, 0x20000u | 0x8000u);
    EXPECT_EQ(e.p.flagsObjetos & 0x100u, 0x100u);
    EXPECT_EQ(e.p.municionFrancotirador, 5);
    EXPECT_EQ(e.ventanaMira, &ventana);
    accion->vistaMiraAbierta = 0;
    accion->Terminar(TERMINA_PROPIA);
}

// The block round-trips; a state out of range, a target name that finds nothing or a cut block
// fail the load and free the action.
TEST_F(AUDispararRiflePrueba, BloqueGuardadoYDanado) {
    Ordena(AUDispararRifle::V_DISPARA_RIFLE_A_BICHO, soldado.get());
    ASSERT_EQ(accion->estado, AUDispararRifle::DISPARANDO);
    accion->idVistaMira = 9;
    const auto bytes = GrabaRifle(*accion);
    {
        AUDispararRifle b;
        auto r = Lector(bytes);
        ASSERT_EQ(b.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(b.estado, AUDispararRifle::DISPARANDO);
        EXPECT_EQ(b.GetObjetivoBicho(), soldado.get());
        EXPECT_EQ(b.idVistaMira, 9);
        EXPECT_EQ(GrabaRifle(b), bytes);
        b.Release();
    }
    accion->estado = AUDispararRifle::PREPARADO;
    const auto otros = GrabaRifle(*accion);
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otros[estado]) estado++;
    ASSERT_LE(estado + 21, bytes.size());
    // The three alignment bytes are written as zero.
    for (size_t k = estado + 13; k < estado + 16; k++) EXPECT_EQ(bytes[k], 0);
    for (int32_t malo : {12, -1}) {
        SCOPED_TRACE(malo);
        auto d = bytes;
        std::memcpy(&d[estado], &malo, 4);
        AUDispararRifle b;
        auto r = Lector(d);
        EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(b.cargada, 0);
        EXPECT_FALSE(b.IsActiva());
    }
    // The target's name no longer names anything.
    std::string texto(bytes.begin(), bytes.end());
    const size_t n = texto.find("SOLDADO1");
    ASSERT_NE(n, std::string::npos);
    auto d = bytes;
    d[n] = 'X';
    AUDispararRifle b;
    auto r = Lector(d);
    EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
    EXPECT_FALSE(b.IsActiva());
    auto corto = bytes;
    corto.pop_back();
    AUDispararRifle c;
    auto rc = Lector(corto);
    EXPECT_EQ(c.SerializaDatos(0, rc.get()), 1);
    EXPECT_FALSE(c.IsActiva());
}

// The sight order with the rifle away draws first and puts the sight to the window when the draw
// ends: the view opens (drama event kind 4); 15 takes it away and closes it.
TEST_F(AUDispararRiflePrueba, MiraEnVentanaTrasDesenfundar) {
    DatosVentana d;
    Bicho ventana("VENTANA1");
    ventana.tipo = TPB_VENTANA, ventana.datosTipo = &d;
    ventana.pos[0] = 520, ventana.pos[1] = 500, ventana.poligono = suelo;
    ventana.angulo = 0x80000000u;
    Ordena(AUDispararRifle::V_METE_MIRA_EN_VENTANA, &ventana);
    ASSERT_EQ(accion->estado, AUDispararRifle::DESENFUNDANDO);
    EXPECT_EQ(accion->objetivoPendiente, AUDispararRifle::kPendienteMira);
    // An aim order waits while the sight is pending.
    ASSERT_TRUE(accion->OnEvento([&] {
        Orden o{AUDispararRifle::V_APUNTA_A_DIRECCION};
        o.SetFloat(0, 500), o.SetFloat(4, 100), o.SetRef(12, suelo);
        return o;
    }()));
    EXPECT_EQ(accion->estado, AUDispararRifle::DESENFUNDANDO);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    EXPECT_EQ(accion->estado, AUDispararRifle::MIRA);
    EXPECT_EQ(servicios.abiertas, std::vector<Bicho*>{&ventana});
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.ventanaMira, &ventana);
    ASSERT_TRUE(accion->OnEvento(Orden{AUDispararRifle::V_SACA_MIRA_DE_VENTANA}));
    EXPECT_EQ(accion->estado, AUDispararRifle::PREPARADO);
    EXPECT_EQ(servicios.quitados, std::vector<int32_t>{71});
    EXPECT_EQ(accion->ventanaMira, nullptr);
    accion->Terminar(TERMINA_PROPIA);
    ventana.datosTipo = nullptr;
}

namespace {

class AUApuntarPorTransferPrueba : public AUDispararRiflePrueba {
protected:
    void SetUp() override {
        AUDispararRiflePrueba::SetUp();
        ventana = Crea<AUApuntarPorTransfer>("AUApuntarPorTransfer");
        ASSERT_NE(ventana, nullptr);
    }
    void Orden0(int32_t tipo, void* ref = nullptr) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, ref);
        ventana->OnEvento(o);
    }
    int32_t GestoV() const { return ventana->gestoPendiente ? ventana->gestoRetrato : 0; }
    AUApuntarPorTransfer* ventana = nullptr;
};

} // namespace

// 126 raises the rifle only from the idle action; a shot runs its frame count and refuses a second
// order with gesture 5; 127 with the view open only closes it, a second 127 holsters, and the
// holster's end returns to idle with the held-after-shot flag cleared.
TEST_F(AUApuntarPorTransferPrueba, LevantarDispararYEnfundar) {
    Orden0(AUApuntarPorTransfer::V_APUNTA_RIFLE_POR_VENTANA);
    ASSERT_EQ(ventana->estado, AUApuntarPorTransfer::DESENFUNDANDO);
    EXPECT_FALSE(ventana->IsInterrumpible());
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("DESENFUNDAR_FUSIL"));
    anim->estado = ReproductorAnim::TERMINADA;
    ventana->Update();
    ASSERT_EQ(ventana->estado, AUApuntarPorTransfer::APUNTANDO);
    Orden0(AUApuntarPorTransfer::V_APUNTA_RIFLE_POR_VENTANA);
    EXPECT_EQ(ventana->estado, AUApuntarPorTransfer::APUNTANDO);
    EXPECT_EQ(anim->empezadas.size(), 1u);

    Orden0(AUApuntarPorTransfer::V_DISPVENTANA_A_BICHO, soldado.get());
    ASSERT_EQ(ventana->estado, AUApuntarPorTransfer::DISPARANDO);
    EXPECT_EQ(datosRifle.palabras[1], 4);
    EXPECT_EQ(unidad->armaPreparada, 0);
    Orden0(AUApuntarPorTransfer::V_DISPVENTANA_A_BICHO, soldado.get());
    EXPECT_EQ(GestoV(), 5);
    EXPECT_EQ(datosRifle.palabras[1], 4);
    ventana->framesDisparo = 2;
    for (int k = 0; k < 2; k++) {
        ventana->Update();
        EXPECT_EQ(ventana->estado, AUApuntarPorTransfer::DISPARANDO);
    }
    ventana->Update();
    EXPECT_EQ(ventana->estado, AUApuntarPorTransfer::APUNTANDO);

    ventana->idVistaMira = 12;
    ventana->vistaMiraAbierta = 1;
    Orden0(AUApuntarPorTransfer::V_DEJA_DE_APUNTAR_POR_TRANSFER);
    EXPECT_EQ(ventana->estado, AUApuntarPorTransfer::APUNTANDO);
    EXPECT_EQ(ventana->vistaMiraAbierta, 0);
    EXPECT_EQ(servicios.quitados, std::vector<int32_t>{12});
    Orden0(AUApuntarPorTransfer::V_DEJA_DE_APUNTAR_POR_TRANSFER);
    ASSERT_EQ(ventana->estado, AUApuntarPorTransfer::ENFUNDANDO);
    EXPECT_EQ(anim->empezadas.back(), FindIdAnimacion("ENFUNDAR_FUSIL"));
    anim->estado = ReproductorAnim::TERMINADA;
    ventana->Update();
    EXPECT_FALSE(ventana->IsActiva());
    EXPECT_EQ(unidad->armaPreparada, 1);
}

// An end from outside while the rifle is raised holsters first and ends with the holster; the
// flag it sets is gone once the action is idle, so the next shot is not put away. Reason 0 ends at
// once and closes the view.
TEST_F(AUApuntarPorTransferPrueba, TerminarEnfundaPrimero) {
    ventana->estado = AUApuntarPorTransfer::APUNTANDO;
    ventana->Terminar(TERMINA_ORDEN);
    ASSERT_EQ(ventana->estado, AUApuntarPorTransfer::ENFUNDANDO);
    EXPECT_EQ(ventana->enfundarTrasDisparo, 1);
    anim->estado = ReproductorAnim::TERMINADA;
    ventana->Update();
    EXPECT_FALSE(ventana->IsActiva());
    EXPECT_EQ(ventana->enfundarTrasDisparo, 0);

    ventana->estado = AUApuntarPorTransfer::APUNTANDO;
    Orden0(AUApuntarPorTransfer::V_DISPVENTANA_A_BICHO, soldado.get());
    ASSERT_EQ(ventana->estado, AUApuntarPorTransfer::DISPARANDO);
    ventana->framesDisparo = 3;
    ventana->Update();
    EXPECT_EQ(ventana->estado, AUApuntarPorTransfer::DISPARANDO);

    ventana->vistaMiraAbierta = 1;
    ventana->idVistaMira = 5;
    ventana->Terminar(TERMINA_MUERTE);
    EXPECT_FALSE(ventana->IsActiva());
    EXPECT_EQ(servicios.quitados, std::vector<int32_t>{5});
    EXPECT_EQ(ventana->vistaMiraAbierta, 0);
}

// The block round-trips at 22 bytes after the references; a state out of range, a negative count
// or a window name that finds nothing fails the load.
TEST_F(AUApuntarPorTransferPrueba, BloqueGuardadoYDanado) {
    Bicho cristal("CRISTAL1");
    RegistraBichos(mundo, {&cristal});
    ventana->estado = AUApuntarPorTransfer::MIRA;
    ventana->ventanaMira = &cristal;
    ventana->framesDisparo = 7;
    ventana->vistaMiraAbierta = 1;
    ventana->idVistaMira = 3;
    const auto bytes = GrabaRifle(*ventana);
    {
        AUApuntarPorTransfer b;
        auto r = Lector(bytes);
        ASSERT_EQ(b.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(b.estado, AUApuntarPorTransfer::MIRA);
        EXPECT_EQ(b.ventanaMira, &cristal);
        EXPECT_EQ(b.framesDisparo, 7);
        EXPECT_EQ(GrabaRifle(b), bytes);
        b.Release();
    }
    ASSERT_GE(bytes.size(), 22u);
    const size_t estado = bytes.size() - 22;
    struct Caso {
        size_t desplazamiento;
        int32_t valor;
    };
    for (const Caso& c : {Caso{0, 8}, Caso{0, -1}, Caso{12, -2}}) {
        SCOPED_TRACE(c.desplazamiento * 100 + size_t(c.valor & 0xff));
        auto d = bytes;
        std::memcpy(&d[estado + c.desplazamiento], &c.valor, 4);
        AUApuntarPorTransfer b;
        auto r = Lector(d);
        EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(b.cargada, 0);
        EXPECT_FALSE(b.IsActiva());
    }
    std::string texto(bytes.begin(), bytes.end());
    const size_t n = texto.find("CRISTAL1");
    ASSERT_NE(n, std::string::npos);
    auto d = bytes;
    d[n] = 'X';
    AUApuntarPorTransfer b;
    auto r = Lector(d);
    EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
    EXPECT_FALSE(b.IsActiva());
    ventana->estado = AUApuntarPorTransfer::REPOSO;
    ventana->vistaMiraAbierta = 0;
    ventana->ventanaMira = nullptr;
    mundo.AplicaColas();
    Mundo::EncolaBaja(&cristal, mundo.bichos);
    mundo.AplicaColas();
}

// The sight order during the holster opens the view at once (state 4) and the holster's end is no
// longer awaited; a window the rifle cannot aim through changes nothing.
TEST_F(AUApuntarPorTransferPrueba, MiraDuranteElEnfundado) {
    DatosVentana d;
    Bicho cristal("VENTANA1");
    cristal.tipo = TPB_VENTANA, cristal.datosTipo = &d;
    cristal.pos[0] = 520, cristal.pos[1] = 500, cristal.poligono = suelo;
    // Facing away from the character: refused.
    cristal.angulo = 0;
    ventana->estado = AUApuntarPorTransfer::ENFUNDANDO;
    Orden0(AUApuntarPorTransfer::V_METE_MIRA_EN_VENTANA, &cristal);
    EXPECT_EQ(ventana->estado, AUApuntarPorTransfer::ENFUNDANDO);
    cristal.angulo = 0x80000000u;
    Orden0(AUApuntarPorTransfer::V_METE_MIRA_EN_VENTANA, &cristal);
    EXPECT_EQ(ventana->estado, AUApuntarPorTransfer::MIRA);
    EXPECT_EQ(ventana->ventanaMira, &cristal);
    EXPECT_EQ(servicios.abiertas, std::vector<Bicho*>{&cristal});
    anim->estado = ReproductorAnim::TERMINADA;
    ventana->Update();
    EXPECT_EQ(ventana->estado, AUApuntarPorTransfer::MIRA);
    ventana->Terminar(TERMINA_MUERTE);
    EXPECT_FALSE(ventana->IsActiva());
    cristal.datosTipo = nullptr;
}
