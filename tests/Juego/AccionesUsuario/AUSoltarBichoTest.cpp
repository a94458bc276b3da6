// Setting a held item down: the animation and spot kind by posture, item and water, the turn and
// the put-down, the refusals, an item in use, a spot taken meanwhile, an interrupted put-down and
// the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUSoltarBicho.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class GestorSoltarDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        ordenes.push_back(o.tipo);
        destino = o.destino;
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    std::vector<int32_t> ordenes;
    PosMundo destino;
    int32_t dado = EN_CURSO;
};

// Plays for as long as the test wants; records the poses set on the model.
class ReproductorSoltarDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        animacion = a;
        empezadas.push_back(a);
        estado = a >= 0 ? REPRODUCIENDO : TERMINADA;
        return estado;
    }
    void Stop() override { estado = PARADA; }
    void SetAnimacionBase(int32_t a) override { bases.push_back(a); }
    std::vector<int32_t> empezadas, bases;
};

class AUSoltarBichoPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // Dry ground west of x = 300, water east of it.
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 300 0\nV 300 300\nV 0 300\nV 600 0\nV 600 300\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 SUELO 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 4 5 2 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        tierra = tabla->GetSector(0)->GetPoligono(0);
        agua = tabla->GetSector(0)->GetPoligono(1);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(volBicho.Set(60, 10), 0);
        ASSERT_EQ(volObjeto.Set(10, 5), 0);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->volumen = &volBicho;
        bicho->pos[0] = bicho->pos[1] = 150;
        bicho->poligono = tierra;
        objeto = std::make_unique<Bicho>("BOTIQUIN1");
        objeto->tipo = TPB_BOTIQUIN;
        objeto->volumen = &volObjeto;
        RegistraBichos(mundo, {bicho.get(), objeto.get()});
        bicho->contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        ASSERT_EQ(bicho->contenido->Add(objeto.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        gestor = new GestorSoltarDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorSoltarDoble;
        anim->Init();
        anim->SetBicho(bicho.get());
        unidad->SetReproductorAnim(anim);
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUSoltarBicho"))
                accion = static_cast<AUSoltarBicho*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    void TearDown() override {
        unidad->QuitaBicho();
        unidad.reset();
        // The character is never loaded: its release would not free the contents given above.
        DestruyeObjeto(bicho->contenido);
        VaciaBichos(mundo);
        bicho->volumen = objeto->volumen = nullptr;
        bicho.reset();
        objeto.reset();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    void Ordena(int32_t tipo, Bicho* item = nullptr) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(4, item);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick(int32_t estadoMovimiento) {
        gestor->dado = estadoMovimiento;
        unidad->Update();
    }
    bool EnMochila() const { return objeto->contenedor == bicho.get(); }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoLogico postura;
    ColisionCilindro volBicho, volObjeto;
    std::unique_ptr<Bicho> bicho, objeto;
    std::unique_ptr<ComporUsuario> unidad;
    GestorSoltarDoble* gestor = nullptr;
    ReproductorSoltarDoble* anim = nullptr;
    AUSoltarBicho* accion = nullptr;
};

std::vector<uint8_t> GrabaSoltar(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST_F(AUSoltarBichoPrueba, AnimacionYSitioSegunPosturaObjetoYAgua) {
    Habitaculo bote;
    bote.capacidades = 0x127;
    struct Caso {
        const char* nombre;
        int32_t postura;
        uint32_t motor;
        uint32_t flagsExtra;
        bool esBote;
        const char* anim;
        int32_t sitio;
    };
    const Caso casos[] = {
        {"standing", EL_NORMAL, 1, 0, false, "SOLTAR", AUSoltarBicho::kSitioTierra},
        {"standing, boat-sized", EL_NORMAL, 1, 0x8, false, "TIRAR_ZODIAK", AUSoltarBicho::kSitioTierra},
        {"standing, the boat", EL_NORMAL, 1, 0x8, true, "TIRAR_ZODIAK", AUSoltarBicho::kSitioBote},
        {"crouched", EL_AGACHADO, 11, 0, false, "SOLTAR_EN_TIERRA", AUSoltarBicho::kSitioTierra},
        {"crouched, boat-sized", EL_AGACHADO, 11, 0x8, true, nullptr, AUSoltarBicho::kSitioBote},
        {"lying", EL_TUMBADO, 1, 0, false, nullptr, AUSoltarBicho::kSitioTierra},
        {"swimming", EL_NORMAL, 6, 0, false, "SOLTAR", AUSoltarBicho::kSitioAgua},
        {"swimming with the boat", EL_NORMAL, 6, 0x8, true, "TIRAR_ZODIAK", AUSoltarBicho::kSitioBote},
    };
    RefSegura::Link(&accion->objeto, objeto.get(), objeto->GetAncla());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        postura.actual = c.postura;
        bicho->tipoMotor = c.motor;
        objeto->flagsExtra = c.flagsExtra;
        objeto->tipo = c.esBote ? TPB_VEHICULO : TPB_BOTIQUIN;
        objeto->habitaculo = c.esBote ? &bote : nullptr;
        EXPECT_EQ(accion->GetAnimSoltar(), c.anim ? FindIdAnimacion(c.anim) : -1);
        EXPECT_EQ(accion->GetTipoSitio(), c.sitio);
    }
    // A vehicle without the boat's compartment is dry-ground freight.
    bote.capacidades = 0x117;
    objeto->tipo = TPB_VEHICULO;
    objeto->habitaculo = &bote;
    bicho->tipoMotor = 1;
    EXPECT_EQ(accion->GetTipoSitio(), AUSoltarBicho::kSitioTierra);
    objeto->habitaculo = nullptr;
    RefSegura::Reset(&accion->objeto);
}

// Turned to a free spot beside him, the character plays the animation; one without an event point
// puts the item down when it ends, visible at the spot, and the action ends.
TEST_F(AUSoltarBichoPrueba, GiraSueltaEnElSitioYTermina) {
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    ASSERT_EQ(accion->estado, AUSoltarBicho::GIRANDO);
    ASSERT_EQ(unidad->accionActual, accion);
    const PosMundo sitio = accion->posSoltar;
    EXPECT_EQ(accion->posSoltar.poligono, tierra);
    const float dx = accion->posSoltar.x - 150, dy = accion->posSoltar.y - 150;
    EXPECT_NEAR(dx * dx + dy * dy, 15.5f * 15.5f, 0.1f);
    ASSERT_EQ(gestor->ordenes.size(), 1u);
    EXPECT_EQ(gestor->ordenes[0], GestorMovimiento::GIRA_POS);
    EXPECT_EQ(gestor->destino.x, accion->posSoltar.x);
    // A second order for the same item changes nothing.
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    EXPECT_EQ(gestor->ordenes.size(), 1u);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(accion->estado, AUSoltarBicho::GIRANDO);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUSoltarBicho::SOLTANDO);
    ASSERT_EQ(anim->empezadas.size(), 1u);
    EXPECT_EQ(anim->empezadas[0], FindIdAnimacion("SOLTAR"));
    EXPECT_TRUE(EnMochila());
    // A stop order while setting down changes nothing.
    Ordena(AUSoltarBicho::V_DEJA_DE_IR);
    EXPECT_EQ(accion->estado, AUSoltarBicho::SOLTANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_TRUE(EnMochila());
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(objeto->contenedor, nullptr);
    EXPECT_EQ(bicho->GetNumContenidos(), 0);
    EXPECT_EQ(objeto->pos[0], sitio.x);
    EXPECT_EQ(objeto->pos[1], sitio.y);
    EXPECT_EQ(objeto->poligono, tierra);
    EXPECT_EQ(objeto->visible, 1);
    EXPECT_TRUE(anim->bases.empty());
}

TEST_F(AUSoltarBichoPrueba, EnElAguaSueltaEnUnSitioDeAgua) {
    bicho->pos[0] = 450;
    bicho->poligono = agua;
    bicho->tipoMotor = 6;
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    ASSERT_EQ(accion->estado, AUSoltarBicho::GIRANDO);
    EXPECT_EQ(accion->posSoltar.poligono, agua);
    Tick(GestorMovimiento::HECHO);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(objeto->contenedor, nullptr);
    EXPECT_EQ(objeto->poligono, agua);
}

// Nothing held, someone else's item, the character inside another entity, a failed turn or a stop
// order while turning: the item stays where it was.
TEST_F(AUSoltarBichoPrueba, RechazosYParadaDejanElObjeto) {
    Bicho ajeno("BOTIQUIN2"), coche("COCHE");
    ajeno.volumen = &volObjeto;
    RegistraBichos(mundo, {&ajeno, &coche});
    struct Caso {
        const char* nombre;
        Bicho* item;
        Bicho* dentro;
    };
    const Caso casos[] = {
        {"no item", nullptr, nullptr},
        {"not held", &ajeno, nullptr},
        {"inside a vehicle", objeto.get(), &coche},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bicho->dentroDe = c.dentro;
        Ordena(AUSoltarBicho::V_SOLTAR, c.item);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_TRUE(EnMochila());
        EXPECT_EQ(ajeno.contenedor, nullptr);
        bicho->dentroDe = nullptr;
    }
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    ASSERT_TRUE(accion->IsActiva());
    Tick(GestorMovimiento::FALLIDO);
    EXPECT_FALSE(accion->IsActiva());
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    ASSERT_TRUE(accion->IsActiva());
    Ordena(AUSoltarBicho::V_DEJA_DE_IR);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(EnMochila());
    // The item leaving the backpack during the animation ends it without a drop.
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUSoltarBicho::SOLTANDO);
    bicho->contenido->Remove(objeto.get());
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(objeto->contenedor, nullptr);
    ajeno.volumen = nullptr;
}

// An item another action has in hand stays held, and the refusal leaves it marked; marked during
// the animation, it is not put down either. Once the mark is cleared the item goes down.
TEST_F(AUSoltarBichoPrueba, ObjetoEnUsoSeQueda) {
    ASSERT_EQ(objeto->sigueContenedor, 1) << "every held item follows its holder, in use or not";
    EXPECT_FALSE(bicho->contenido->IsEnUso(objeto.get()));
    MarcaContenido(bicho.get(), objeto.get(), 1);
    ASSERT_TRUE(bicho->contenido->IsEnUso(objeto.get()));
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(gestor->ordenes.empty()) << "no turn toward a spot";
    EXPECT_TRUE(EnMochila());
    EXPECT_TRUE(bicho->contenido->IsEnUso(objeto.get()));
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    EXPECT_FALSE(accion->IsActiva());

    MarcaContenido(bicho.get(), objeto.get(), 0);
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUSoltarBicho::SOLTANDO);
    ASSERT_EQ(FindContenidoMarca(bicho.get(), TPB_BOTIQUIN, 1), objeto.get());
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(EnMochila());
    EXPECT_TRUE(bicho->contenido->IsEnUso(objeto.get()));

    FindContenidoMarca(bicho.get(), TPB_BOTIQUIN, 0);
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    Tick(GestorMovimiento::HECHO);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(objeto->contenedor, nullptr);
}

// Someone steps onto the spot before the item goes down: it stays held.
TEST_F(AUSoltarBichoPrueba, SitioOcupadoDejaElObjetoEnLaMochila) {
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUSoltarBicho::SOLTANDO);
    Bicho intruso("SOLDADO");
    intruso.volumen = &volBicho;
    intruso.pos[0] = accion->posSoltar.x, intruso.pos[1] = accion->posSoltar.y;
    intruso.poligono = tierra;
    mundo.obstaculos.Add(&intruso);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(EnMochila());
    // Still held, it still follows its holder.
    EXPECT_EQ(objeto->sigueContenedor, 1);
    mundo.obstaculos.RemoveElemento(&intruso);
    intruso.volumen = nullptr;
}

// A new order during the animation puts the item down at once, its pose set on the model; the
// unit's own end before the animation does not.
TEST_F(AUSoltarBichoPrueba, NuevaOrdenDuranteLaAnimacionSueltaYa) {
    postura.actual = EL_AGACHADO;
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUSoltarBicho::SOLTANDO);
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(objeto->contenedor, nullptr);
    ASSERT_EQ(anim->bases.size(), 1u);
    EXPECT_EQ(anim->bases[0], FindIdAnimacion("SOLTAR_EN_TIERRA"));
    // Ended while still turning: nothing goes down.
    ASSERT_EQ(bicho->contenido->Add(objeto.get()), 0);
    anim->bases.clear();
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    ASSERT_EQ(accion->estado, AUSoltarBicho::GIRANDO);
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_TRUE(EnMochila());
    EXPECT_TRUE(anim->bases.empty());
}

TEST_F(AUSoltarBichoPrueba, BloqueGuardadoYDanado) {
    Ordena(AUSoltarBicho::V_SOLTAR, objeto.get());
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUSoltarBicho::SOLTANDO);
    // The test's floor is in no world table: the spot is saved without it.
    accion->posSoltar.poligono = nullptr;
    const auto bytes = GrabaSoltar(*accion);
    {
        AUSoltarBicho otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUSoltarBicho::SOLTANDO);
        EXPECT_EQ(otra.GetObjeto(), objeto.get());
        EXPECT_EQ(otra.posSoltar.x, accion->posSoltar.x);
        EXPECT_EQ(otra.posSoltar.y, accion->posSoltar.y);
        EXPECT_EQ(GrabaSoltar(otra), bytes);
    }
    accion->estado = AUSoltarBicho::GIRANDO;
    const auto otroEstado = GrabaSoltar(*accion);
    accion->estado = AUSoltarBicho::SOLTANDO;
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    ASSERT_LE(estado + 4, bytes.size());
    auto con = [&](int32_t v) {
        auto b = bytes;
        std::memcpy(&b[estado], &v, 4);
        return b;
    };
    auto sinUltimo = bytes;
    sinUltimo.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    const Caso casos[] = {
        {"state 2", con(2)}, {"state 4", con(4)}, {"state -1", con(-1)}, {"short", sinUltimo}, {"item gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::strcmp(c.nombre, "item gone")) QuitaBicho(mundo, objeto.get());
        AUSoltarBicho otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.GetObjeto(), nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
    // An idle action without an item saves and loads.
    AUSoltarBicho libre, otra;
    ASSERT_EQ(libre.Init(nullptr), 0);
    const auto vacio = GrabaSoltar(libre);
    auto r = Lector(vacio);
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 0);
    EXPECT_EQ(otra.estado, AUSoltarBicho::REPOSO);
    EXPECT_EQ(GrabaSoltar(otra), vacio);
}
