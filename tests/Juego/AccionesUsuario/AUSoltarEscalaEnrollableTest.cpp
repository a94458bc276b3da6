// Roll-up ladders and sheet ropes put down: the walk, the turn, the drop animation by posture, the
// ladder handed to the world at a wall or a window, the wait for the ladder to report it is ready,
// the action cut short, the refusals, the interface bits and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUSoltarEscalaEnrollable.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class GestorSoltarEscalaDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o.tipo);
        return rechaza;
    }
    int32_t GetEstado() const override { return dado; }
    std::vector<int32_t> ordenes;
    int32_t dado = EN_CURSO;
    int rechaza = 0;
};

class ReproductorSoltarEscalaDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        animacion = a;
        empezadas.push_back(a);
        framesRestantes = bicho ? bicho->GetFramesAnimacion(a) : 0;
        estado = a >= 0 ? REPRODUCIENDO : TERMINADA;
        return estado;
    }
    void Stop() override { estado = PARADA; }
    std::vector<int32_t> empezadas;
};

// The ladder's own messages (62 to 66) that a ladder hears, with the wall record of 62.
class OyenteSoltarEscala : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override {
        if (e < MSG_ESCALA_CONTRA_PARED || e > MSG_ESCALA_CANCELA) return;
        eventos.push_back(e);
        if (e == MSG_ESCALA_CONTRA_PARED) pared = *reinterpret_cast<const ArgsEscalaPared*>(p);
    }
    std::vector<int32_t> eventos;
    ArgsEscalaPared pared;
};

class AUSoltarEscalaPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // A low yard (0..400) below a wall top (400..500, at 200).
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 400 0\nV 400 400\nV 0 400\nV 500 0\nV 500 400\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 4 5 2 ALTURA 200 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        alto = tabla->GetSector(0)->GetPoligono(1);
        pared = suelo->FindAristaHacia(alto);
        ASSERT_TRUE(pared && pared->gemela);
        pared->gemela->flags |= AristaPoligono::kCaida;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.tablaSectores = tabla.get();
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->pos[0] = 100, bicho->pos[1] = 200;
        bicho->poligono = suelo;
        enrollable = std::make_unique<Bicho>("ESCALA1");
        enrollable->tipo = TPB_ESCALA_ENROLLABLE;
        enrollable->compor = &oyenteEnrollable;
        sabana = std::make_unique<Bicho>("SABANA1");
        sabana->tipo = TPB_ESCALA_SABANA;
        sabana->compor = &oyenteSabana;
        ventana = std::make_unique<Bicho>("VENTANA1");
        ventana->tipo = TPB_VENTANA;
        ventana->angulo = 0x40000000u;
        ventana->pos[0] = 50, ventana->pos[1] = 50, ventana->pos[2] = 300;
        ventana->poligono = suelo;
        ASSERT_EQ(ventana->SetComportamiento(&cv), 0);
        cv.GetDatos().escalaPosible = 1;
        cv.GetDatos().escala = PosMundo{50, 60, 0, suelo};
        RegistraBichos(mundo, {bicho.get(), enrollable.get(), sabana.get(), ventana.get()});
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorSoltarEscalaDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorSoltarEscalaDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUSoltarEscalaEnrollable"))
                accion = static_cast<AUSoltarEscalaEnrollable*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        DestruyeObjeto(bicho->contenido);
        cv.QuitaBicho();
        ventana->compor = nullptr;
        VaciaBichos(mundo);
        enrollable->compor = sabana->compor = nullptr;
        bicho.reset();
        enrollable.reset();
        sabana.reset();
        ventana.reset();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    void Lleva(Bicho* b) {
        if (b->contenedor != bicho.get()) {
            ASSERT_EQ(bicho->contenido->Add(b), 0);
        }
    }
    void AlMuro(int32_t tipo = AUSoltarEscalaEnrollable::V_DEJA_ESCALA) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, pared);
        o.SetFloat(4, 400), o.SetFloat(8, 200), o.SetFloat(12, 0);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void PorVentana(int32_t tipo = AUSoltarEscalaEnrollable::V_SACA_ESCALA_POR_VENTANA) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, ventana.get());
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Ordena(int32_t tipo) {
        Orden o;
        o.tipo = tipo;
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }
    // Walked there and turned: the drop has started.
    void LlegaYGira() {
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUSoltarEscalaEnrollable::GIRANDO);
        Tick(GestorMovimiento::HECHO);
    }
    bool EnMano(const Bicho* b) const { return b->contenedor == bicho.get(); }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* alto = nullptr;
    AristaPoligono* pared = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoLogico postura;
    OyenteSoltarEscala oyenteEnrollable, oyenteSabana;
    ComporVentana cv;
    std::unique_ptr<Bicho> bicho, enrollable, sabana, ventana;
    std::unique_ptr<ComporUsuario> unidad;
    GestorSoltarEscalaDoble* gestor = nullptr;
    ReproductorSoltarEscalaDoble* anim = nullptr;
    AUSoltarEscalaEnrollable* accion = nullptr;
};

} // namespace

// Standing the drop is "SOLTAR", crouched "SOLTAR_EN_TIERRA", in another posture there is no
// animation and the ladder goes down as the turn ends. At the wall the ladder hears 62 with the
// wall top's edge, then 65; the action waits for message 67.
TEST_F(AUSoltarEscalaPrueba, AlMuroPorPostura) {
    struct Caso {
        int32_t postura;
        const char* anim;
    } casos[] = {{EL_NORMAL, "SOLTAR"}, {EL_AGACHADO, "SOLTAR_EN_TIERRA"}, {EL_TUMBADO, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.postura);
        postura.actual = c.postura;
        Lleva(enrollable.get());
        oyenteEnrollable.eventos.clear();
        anim->empezadas.clear();
        AlMuro();
        ASSERT_EQ(accion->estado, AUSoltarEscalaEnrollable::ANDANDO);
        EXPECT_EQ(accion->escala, enrollable.get());
        EXPECT_EQ(accion->gestoRetrato, 2);
        EXPECT_EQ(enrollable->bloqueadoEnContenedor, 1);
        EXPECT_EQ(accion->sitio.poligono, suelo);
        LlegaYGira();
        ASSERT_EQ(anim->empezadas.size(), 1u);
        EXPECT_EQ(anim->empezadas[0], c.anim ? FindIdAnimacion(c.anim) : -1);
        if (c.anim) {
            EXPECT_EQ(accion->estado, AUSoltarEscalaEnrollable::SOLTANDO);
            EXPECT_TRUE(EnMano(enrollable.get()));
            // Without an event point the ladder goes down when the animation ends.
            accion->Update();
            EXPECT_TRUE(EnMano(enrollable.get()));
            anim->estado = ReproductorAnim::TERMINADA;
            accion->Update();
        } else {
            Tick(GestorMovimiento::HECHO);
        }
        ASSERT_EQ(accion->estado, AUSoltarEscalaEnrollable::COLOCADA);
        EXPECT_FALSE(EnMano(enrollable.get()));
        EXPECT_EQ(enrollable->bloqueadoEnContenedor, 0);
        EXPECT_EQ(enrollable->poligono, suelo);
        EXPECT_EQ(oyenteEnrollable.eventos, (std::vector<int32_t>{MSG_ESCALA_CONTRA_PARED, MSG_ESCALA_DESPLIEGA}));
        EXPECT_EQ(oyenteEnrollable.pared.arista, pared->gemela);
        EXPECT_EQ(oyenteEnrollable.pared.arista->poligono, alto);
        EXPECT_NEAR(oyenteEnrollable.pared.punto[2], 200, 1e-3);
        // Waits for the ladder, a hit included.
        for (int i = 0; i < 3; i++) Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(accion->estado, AUSoltarEscalaEnrollable::COLOCADA);
        unidad->Mensaje(AUSoltarEscalaEnrollable::kMensajeEscalaLista, reinterpret_cast<intptr_t>(enrollable.get()));
        EXPECT_EQ(accion->lista, 1);
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(bicho->accionEnCurso, 0);
        EXPECT_EQ(accion->escala, nullptr);
    }
}

// A sheet order takes the sheet rope and never the roll-up ladder, and the other way round;
// without the right kind it is refused.
TEST_F(AUSoltarEscalaPrueba, CadaOrdenSuTipoDeEscala) {
    struct Caso {
        bool enrollable, sabana;
        int32_t orden;
    } casos[] = {
        {true, false, AUSoltarEscalaEnrollable::V_DEJA_ESCALA_SABANA},
        {false, true, AUSoltarEscalaEnrollable::V_DEJA_ESCALA},
        {true, false, AUSoltarEscalaEnrollable::V_SACA_ESCALA_SABANA_POR_VENTANA},
        {true, true, AUSoltarEscalaEnrollable::V_DEJA_ESCALA_SABANA},
        {true, true, AUSoltarEscalaEnrollable::V_DEJA_ESCALA},
        {true, true, AUSoltarEscalaEnrollable::V_SACA_ESCALA_SABANA_POR_VENTANA},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.orden << " " << c.enrollable << c.sabana);
        bicho->contenido->Remove(enrollable.get());
        bicho->contenido->Remove(sabana.get());
        if (c.enrollable) Lleva(enrollable.get());
        if (c.sabana) Lleva(sabana.get());
        const bool esSabana = c.orden == AUSoltarEscalaEnrollable::V_DEJA_ESCALA_SABANA ||
                              c.orden == AUSoltarEscalaEnrollable::V_SACA_ESCALA_SABANA_POR_VENTANA;
        const bool alMuro = c.orden == AUSoltarEscalaEnrollable::V_DEJA_ESCALA ||
                            c.orden == AUSoltarEscalaEnrollable::V_DEJA_ESCALA_SABANA;
        if (alMuro)
            AlMuro(c.orden);
        else
            PorVentana(c.orden);
        Bicho* esperada = esSabana ? (c.sabana ? sabana.get() : nullptr) : (c.enrollable ? enrollable.get() : nullptr);
        if (!esperada) {
            EXPECT_FALSE(accion->IsActiva());
            EXPECT_EQ(accion->gestoRetrato, 5);
            EXPECT_EQ(enrollable->bloqueadoEnContenedor, 0);
            EXPECT_EQ(sabana->bloqueadoEnContenedor, 0);
            continue;
        }
        EXPECT_EQ(accion->escala, esperada);
        EXPECT_EQ(accion->tipoEscala, esSabana ? uint32_t(TPB_ESCALA_SABANA) : uint32_t(TPB_ESCALA_ENROLLABLE));
        EXPECT_EQ(esperada->bloqueadoEnContenedor, 1);
        accion->Terminar(TERMINA_ORDEN);
    }
}

// Out of a window: the walk to the window, the turn away from it, the ladder at the window's
// place hearing 63 and 65. An open window refuses the order.
TEST_F(AUSoltarEscalaPrueba, PorLaVentana) {
    Lleva(enrollable.get());
    cv.GetDatos().abierta = 1;
    PorVentana();
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(accion->gestoRetrato, 5);
    EXPECT_TRUE(gestor->ordenes.empty());
    EXPECT_TRUE(EnMano(enrollable.get()));
    cv.GetDatos().abierta = 0;
    PorVentana();
    ASSERT_EQ(accion->estado, AUSoltarEscalaEnrollable::ANDANDO);
    EXPECT_EQ(accion->ventana, ventana.get());
    LlegaYGira();
    anim->estado = ReproductorAnim::TERMINADA;
    accion->Update();
    ASSERT_EQ(accion->estado, AUSoltarEscalaEnrollable::COLOCADA);
    EXPECT_EQ(oyenteEnrollable.eventos, (std::vector<int32_t>{MSG_ESCALA_EN_VENTANA, MSG_ESCALA_DESPLIEGA}));
    EXPECT_EQ(enrollable->pos[0], 50);
    EXPECT_EQ(enrollable->pos[2], 300);
    EXPECT_EQ(bicho->ventana, nullptr);
    unidad->Mensaje(AUSoltarEscalaEnrollable::kMensajeEscalaLista, 0);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(bicho->ventana, nullptr);
}

// Cut short in the drop animation the ladder goes down at once; during the walk or the turn it
// stays held and is no longer reserved. The stop order while walking waits for the walk to stop
// when standing and ends at once crouched.
TEST_F(AUSoltarEscalaPrueba, Interrumpida) {
    struct Caso {
        const char* nombre;
        int32_t postura;
        int fase;   // 0 walking, 1 turning, 2 dropping
        bool parar; // a stop order instead of Terminar
        bool colocada;
    } casos[] = {
        {"new order walking", EL_NORMAL, 0, false, false},      {"new order turning", EL_NORMAL, 1, false, false},
        {"new order dropping", EL_NORMAL, 2, false, true},      {"stop turning", EL_NORMAL, 1, true, false},
        {"stop walking crouched", EL_AGACHADO, 0, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        postura.actual = c.postura;
        Lleva(enrollable.get());
        oyenteEnrollable.eventos.clear();
        AlMuro();
        if (c.fase >= 1) Tick(GestorMovimiento::HECHO);
        if (c.fase >= 2) Tick(GestorMovimiento::HECHO);
        if (c.fase == 2) {
            ASSERT_EQ(accion->estado, AUSoltarEscalaEnrollable::SOLTANDO);
        }
        if (c.parar)
            Ordena(AUSoltarEscalaEnrollable::V_DEJA_DE_IR);
        else
            accion->Terminar(TERMINA_ORDEN);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(EnMano(enrollable.get()), !c.colocada);
        EXPECT_EQ(enrollable->bloqueadoEnContenedor, 0);
        EXPECT_EQ(oyenteEnrollable.eventos.size(), c.colocada ? 2u : 0u);
    }
    postura.actual = EL_NORMAL;
    Lleva(enrollable.get());
    AlMuro();
    Ordena(AUSoltarEscalaEnrollable::V_DEJA_DE_IR);
    EXPECT_EQ(accion->estado, AUSoltarEscalaEnrollable::PARANDO);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(accion->estado, AUSoltarEscalaEnrollable::PARANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(EnMano(enrollable.get()));
    EXPECT_EQ(enrollable->bloqueadoEnContenedor, 0);
    // A second ladder order during the drop puts the first ladder down before starting again.
    Lleva(sabana.get());
    AlMuro();
    LlegaYGira();
    ASSERT_EQ(accion->estado, AUSoltarEscalaEnrollable::SOLTANDO);
    oyenteEnrollable.eventos.clear();
    AlMuro(AUSoltarEscalaEnrollable::V_DEJA_ESCALA_SABANA);
    EXPECT_FALSE(EnMano(enrollable.get()));
    EXPECT_EQ(oyenteEnrollable.eventos.size(), 2u);
    EXPECT_EQ(accion->escala, sabana.get());
    EXPECT_EQ(accion->estado, AUSoltarEscalaEnrollable::ANDANDO);
    accion->Terminar(TERMINA_ORDEN);
}

// A refused or failed walk ends the action with the ladder held and free; the ladder taken away
// during the animation ends it without placing anything.
TEST_F(AUSoltarEscalaPrueba, FallosDelCaminoYEscalaQuitada) {
    Lleva(enrollable.get());
    gestor->rechaza = 1;
    AlMuro();
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(accion->gestoRetrato, 5);
    EXPECT_EQ(enrollable->bloqueadoEnContenedor, 0);
    gestor->rechaza = 0;
    AlMuro();
    Tick(GestorMovimiento::FALLIDO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(EnMano(enrollable.get()));
    AlMuro();
    LlegaYGira();
    ASSERT_EQ(accion->estado, AUSoltarEscalaEnrollable::SOLTANDO);
    bicho->contenido->Remove(enrollable.get());
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(oyenteEnrollable.eventos.empty());
}

// Word 12 shows which kinds of ladder the character carries.
TEST_F(AUSoltarEscalaPrueba, BitsDeInterfaz) {
    struct Caso {
        bool enrollable, sabana;
        uint32_t bits;
    } casos[] = {{false, false, 0}, {true, false, 0x800}, {false, true, 0x40000000}, {true, true, 0x40000800}};
    for (const Caso& c : casos) {
        bicho->contenido->Remove(enrollable.get());
        bicho->contenido->Remove(sabana.get());
        if (c.enrollable) Lleva(enrollable.get());
        if (c.sabana) Lleva(sabana.get());
        EstadoInterfazUnidad e;
        accion->AplicaRepresentacion(e);
        EXPECT_EQ(e.GetPalabra(12), c.bits);
    }
}

// The saved block comes back the same; a state or ladder type out of range, a cut block or a
// missing ladder fails the load and leaves the action released.
TEST_F(AUSoltarEscalaPrueba, BloqueGrabado) {
    Lleva(enrollable.get());
    AlMuro(AUSoltarEscalaEnrollable::V_DEJA_ESCALA);
    ASSERT_EQ(accion->estado, AUSoltarEscalaEnrollable::ANDANDO);
    const auto bytes = GrabaDatos(*accion);
    {
        AUSoltarEscalaEnrollable b;
        auto r = Lector(bytes);
        ASSERT_EQ(b.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(b.estado, AUSoltarEscalaEnrollable::ANDANDO);
        EXPECT_EQ(b.escala, enrollable.get());
        EXPECT_EQ(b.pared, pared);
        EXPECT_EQ(b.sitio.poligono, suelo);
        EXPECT_EQ(b.tipoEscala, uint32_t(TPB_ESCALA_ENROLLABLE));
        EXPECT_EQ(GrabaDatos(b), bytes);
    }
    // The state follows the base fields; the ladder type closes the block.
    accion->estado = AUSoltarEscalaEnrollable::PARANDO;
    const auto otroEstado = GrabaDatos(*accion);
    accion->estado = AUSoltarEscalaEnrollable::ANDANDO;
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    ASSERT_LE(estado + 4, bytes.size());
    auto conValor = [&](size_t donde, uint32_t v) {
        auto b = bytes;
        std::memcpy(&b[donde], &v, 4);
        return b;
    };
    // The edge index: its low byte is the first that another edge of the same polygon changes.
    AristaPoligono* otra = suelo->GetArista(0) == pared ? suelo->GetArista(1) : suelo->GetArista(0);
    accion->pared = otra;
    const auto otraArista = GrabaDatos(*accion);
    accion->pared = pared;
    size_t arista = 0;
    while (arista < bytes.size() && bytes[arista] == otraArista[arista]) arista++;
    ASSERT_LE(arista + 4, bytes.size());
    auto sinFinal = bytes;
    sinFinal.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    const Caso casos[] = {{"state 6", conValor(estado, 6)},
                          {"ladder type 3", conValor(bytes.size() - 4, 3)},
                          {"edge 99", conValor(arista, 99)},
                          {"cut short", sinFinal},
                          {"ladder gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::strcmp(c.nombre, "ladder gone")) {
            accion->Terminar(TERMINA_ORDEN);
            bicho->contenido->Remove(enrollable.get());
            QuitaBicho(mundo, enrollable.get());
        }
        AUSoltarEscalaEnrollable b;
        auto r = Lector(c.datos);
        EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(b.cargada, 0);
        EXPECT_FALSE(b.IsActiva());
        EXPECT_EQ(b.escala, nullptr);
        EXPECT_EQ(b.pared, nullptr);
    }
}
