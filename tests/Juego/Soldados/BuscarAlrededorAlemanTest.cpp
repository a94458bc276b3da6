// The enemy soldier searching for a hidden enemy: the look points round the object's outline, the
// walk round it looking from two corners, the ends on a failed run or an object without outline,
// following a character sighted meanwhile, the starts from the fight and from the stimuli, and both
// searches in the saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// A movement manager whose status the test sets.
struct GestorRodeo : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    int32_t estadoForzado = GM::PARADO;
};

// A floor square 0..100 at height 0 with a wall square (height 60) east of it.
std::unique_ptr<TablaSectores> PatioRodeo() {
    return CargaFuenteSector("ZONA A\nV 0 0\nV 100 0\nV 200 0\nV 0 100\nV 100 100\nV 200 100\n"
                             "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 1 2 5 4 ALTURA 60 FLAGS TRANSITABLE\n");
}

class RodeoSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        tabla = PatioRodeo();
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        g_Mundo = &mundo;
        mundo.tablaSectores = tabla.get();
        RegistraBichos(mundo, {&b, &caja, &visto, &otro});
        Coloca(b, 20, 20);
        Coloca(caja, 50, 50);
        Coloca(visto, 70, 30);
        Coloca(otro, 30, 70);
        // A 20 x 20 box, clockwise.
        const Vertice2D esquinas[4] = {{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
        ASSERT_EQ(forma.SetContorno(40.0f, 4, esquinas), 0);
        caja.volumen = &forma;
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorRodeo);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        sen = s.GetSentidos();
    }
    void TearDown() override {
        s.Detach();
        caja.volumen = nullptr;
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
        PruebaNodosMsb::TearDown();
    }
    void Coloca(Bicho& x, float px, float py) {
        x.pos[0] = px, x.pos[1] = py, x.pos[2] = 0;
        x.poligono = suelo;
    }
    void PonEstimulo(int32_t tipo, Bicho* de) {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = tipo;
        e.objetivo.SetBicho(de);
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    }
    bool En(int32_t accion, int32_t fase) const {
        return s.modo == CAS::MSA_ACCION && s.accion == accion && s.fase == fase;
    }
    // The watcher's look ends normally.
    void MiradaAcabada() { s.GetVigilador()->ResetVista(); }
    // Walks round the box up to phase 56 with the movement done.
    void HastaRodear() {
        s.IniciaBuscarAlrededor(&caja);
        ASSERT_TRUE(En(14, 54));
        gm->estadoForzado = GM::HECHO;
        s.ActualizaAccion();
        ASSERT_TRUE(En(14, 55));
        s.ActualizaAccion();
        ASSERT_TRUE(En(14, 56));
    }

    ParametrosPrueba parametros;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Bicho b{"SOLDADO3"};
    Bicho caja{"CAJA"};
    Bicho visto{"COMANDO"};
    Bicho otro{"ESPIA"};
    Poligono forma;
    CAS s;
    GestorRodeo* gm = nullptr;
    Sentidos* sen = nullptr;
};

} // namespace

TEST_F(RodeoSoldado, LosPuntosDeEsquinaSalenDelContornoGiradoYSeQuedanAntesDeLaPared) {
    const float r = 30.0f / std::sqrt(2.0f);
    struct Caso {
        float cx, cy;   // the box
        uint32_t rumbo; // its heading
        float sx, sy;   // the soldier
        int32_t cercana;
        float px, py; // the nearest corner's look point
    } casos[] = {
        // Corner 0 at (40,40) after corner 3 at (60,40): out along the diagonal.
        {50, 50, 0, 20, 20, 0, 40 - r, 40 - r},
        // Turned a quarter: the corner list is turned with it, corner 1 is now at (40,40).
        {50, 50, 0x40000000u, 20, 20, 1, 40 - r, 40 - r},
        // Every corner as far: the first.
        {50, 50, 0, 50, 50, 0, 40 - r, 40 - r},
        // The far corner (80,80) whose look point passes the wall at x = 100: one unit past the block.
        {70, 70, 0, 95, 95, 2, 101, 101},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "box " << c.cx << "," << c.cy << " heading " << c.rumbo);
        Coloca(caja, c.cx, c.cy);
        caja.angulo = c.rumbo;
        Coloca(b, c.sx, c.sy);
        HastaRodear();
        EXPECT_EQ(s.esquinaBusqueda, c.cercana);
        EXPECT_EQ(s.vueltasBusqueda, 2);
        EXPECT_EQ(s.subfaseBusqueda, 0);
        ASSERT_EQ(s.poligonoBusqueda.GetNumVertices(), 4);
        PosMundo p;
        ASSERT_TRUE(s.PuntoEsquinaBusqueda(s.esquinaBusqueda, p));
        if (c.px > 100) {
            // Blocked on the way: the point sits one unit past where the segment stopped.
            EXPECT_NEAR(p.x, c.px, 1.0f);
        } else {
            EXPECT_NEAR(p.x, c.px, 0.01f);
            EXPECT_NEAR(p.y, c.py, 0.01f);
        }
        EXPECT_NE(p.poligono, nullptr);
        s.AbandonaAccion();
    }
    // Corner (40,40) is seen from the box's centre at 225 degrees.
    Coloca(caja, 50, 50);
    caja.angulo = 0;
    Coloca(b, 20, 20);
    HastaRodear();
    EXPECT_NEAR(double(s.rumboBusqueda), double(0xA0000000u), 1e3);
}

TEST_F(RodeoSoldado, RodeaElObjetoMirandoDesdeDosEsquinasYVuelve) {
    s.IniciaBuscarAlrededor(&caja);
    ASSERT_TRUE(En(14, 54));
    EXPECT_EQ(GetObjetivo<Bicho>(s.objetivoBusqueda2.bicho), &caja);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_TRUE(En(14, 54)) << "still running to the box";
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_TRUE(En(14, 55));
    // No search animation plays here: straight on round the box.
    s.ActualizaAccion();
    ASSERT_TRUE(En(14, 56));

    std::vector<int32_t> miradas;
    for (int i = 0; i < 400 && En(14, 56); i++) {
        if (s.subfaseBusqueda == 3 && s.ticksEsquina == 40) miradas.push_back(s.esquinaBusqueda);
        s.ActualizaAccion();
    }
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO) << "back to his routine after the second look";
    EXPECT_EQ(miradas, (std::vector<int32_t>{0, 2})) << "the nearest corner and the one two further round";
    EXPECT_EQ(b.flagsControl & 0x400u, 0u);
}

TEST_F(RodeoSoldado, LosFallosTerminanLaBusqueda) {
    // A failed run to the box.
    s.IniciaBuscarAlrededor(&caja);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);

    // A failed turn at a corner.
    HastaRodear();
    s.ActualizaAccion();
    ASSERT_EQ(s.subfaseBusqueda, 2);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);

    // An object whose volume is not an outline, or has none.
    ColisionCilindro cilindro;
    for (VolColision* v : {static_cast<VolColision*>(&cilindro), static_cast<VolColision*>(nullptr)}) {
        caja.volumen = v;
        gm->estadoForzado = GM::HECHO;
        s.IniciaBuscarAlrededor(&caja);
        s.ActualizaAccion();
        s.ActualizaAccion();
        EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    caja.volumen = &forma;

    // A soldier off the floor has no look point.
    gm->estadoForzado = GM::HECHO;
    s.IniciaBuscarAlrededor(&caja);
    s.ActualizaAccion();
    b.poligono = nullptr;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

TEST_F(RodeoSoldado, SinPermisoParaMoverseSeEncogeDeHombros) {
    s.flags &= ~0x4u;
    s.IniciaBuscarAlrededor(&caja);
    EXPECT_TRUE(s.modo == CAS::MSA_ACCION && s.accion == 42);
    EXPECT_EQ(sen->estimulos[41].cuentaAtras, 3000) << "kind 41 is muted for a while";
    EXPECT_FALSE(s.IniciaAccionBicho(13, nullptr, 0)) << "following needs a character";
}

TEST_F(RodeoSoldado, LaPeleaConUnEnemigoEscondidoPasaABuscarAlrededor) {
    s.objetivoAtaque.SetBicho(&caja);
    s.EntraAccion(1, 1);
    s.ActualizaAccion();
    ASSERT_EQ(s.accion, 1) << "not hidden: the fight goes on";
    caja.flagsControl |= 0x1000u;
    s.ActualizaAccion();
    EXPECT_TRUE(En(14, 54));
    caja.flagsControl = 0;
}

TEST_F(RodeoSoldado, SigueAlPersonajeVistoMientrasBuscaba) {
    // The intruder seen while walking round the box: action 13 on him.
    s.IniciaBuscarAlrededor(&caja);
    PonEstimulo(8, &visto);
    s.ActualizaAccion();
    ASSERT_TRUE(En(13, 50));
    EXPECT_EQ(GetObjetivo<Bicho>(s.objetivoBusqueda.bicho), &visto);
    EXPECT_EQ(s.objetivoBusqueda.posicion.x, 70.0f);
    EXPECT_EQ(s.indicadorVisible, 1);
    EXPECT_EQ(s.ticksIndicador, 15);

    // He is seen again once the look ends: the aim.
    s.ActualizaAccion();
    EXPECT_TRUE(En(13, 50)) << "the look has not ended";
    MiradaAcabada();
    PonEstimulo(8, &visto);
    s.ActualizaAccion();
    ASSERT_TRUE(En(13, 51));
    // While the shooter is busy nothing is read.
    s.GetDisparador()->estado = Disparador::DISP_DISPARANDO;
    PonEstimulo(8, &otro);
    s.ActualizaAccion();
    EXPECT_TRUE(En(13, 51));
    EXPECT_EQ(sen->releer, 1) << "the stimulus waits";
    sen->pendientes.Clear();
    sen->nuevoEstimulo = sen->releer = 0;
    // Done aiming, nothing new: free to move, he runs to the place with indicator 22.
    s.GetDisparador()->estado = Disparador::DISP_TERMINADO;
    s.ActualizaAccion();
    ASSERT_TRUE(En(13, 52));
    EXPECT_EQ(s.indicadorFijo, 1);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_TRUE(En(13, 52));
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    ASSERT_TRUE(En(13, 53)) << "a failed run also ends in the alert stance";
    EXPECT_EQ(s.indicadorVisible, 0) << "the run's indicator went with its phase";
    EXPECT_EQ(s.GetVigilador()->GetClaseEstado(), 0) << "alerted";
    // Seen again in the alert stance: back to the look, at his new place.
    visto.pos[0] = 80.0f;
    PonEstimulo(8, &visto);
    s.ActualizaAccion();
    ASSERT_TRUE(En(13, 50));
    EXPECT_EQ(s.objetivoBusqueda.posicion.x, 80.0f);
    // Another intruder restarts the action on him.
    PonEstimulo(8, &otro);
    MiradaAcabada();
    s.ActualizaAccion();
    ASSERT_TRUE(En(13, 50));
    EXPECT_EQ(GetObjetivo<Bicho>(s.objetivoBusqueda.bicho), &otro);
    // Kind 41 while following: the search round what he hides in.
    PonEstimulo(41, &caja);
    MiradaAcabada();
    s.ActualizaAccion();
    EXPECT_TRUE(En(14, 54));
}

TEST_F(RodeoSoldado, ConElArmaLevantadaLaBajaAntesDeCorrer) {
    s.IniciaBuscar(&visto, PosMundo{70, 30, 0, suelo});
    ASSERT_TRUE(En(13, 50));
    s.GetDisparador()->levantada = 1;
    MiradaAcabada();
    s.ActualizaAccion();
    ASSERT_TRUE(En(13, 52));
    EXPECT_EQ(s.bajandoArmaBusqueda, 1);
    gm->estadoForzado = GM::HECHO;
    s.GetDisparador()->estado = Disparador::DISP_BAJANDO;
    s.ActualizaAccion();
    EXPECT_TRUE(En(13, 52)) << "waits for the weapon, not for the manager";
    s.GetDisparador()->estado = Disparador::DISP_BAJADO;
    s.ActualizaAccion();
    EXPECT_EQ(s.bajandoArmaBusqueda, 0);
    s.ActualizaAccion();
    EXPECT_TRUE(En(13, 53));
    // Not free to move: the alert stance at once; the look settles and the action ends.
    s.flags &= ~0x4u;
    s.IniciaBuscar(&visto, PosMundo{70, 30, 0, suelo});
    MiradaAcabada();
    s.ActualizaAccion();
    ASSERT_TRUE(En(13, 53));
    MiradaAcabada();
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    // A character out of action after the aim: the action ends.
    s.flags |= 0x4u;
    s.IniciaBuscar(&visto, PosMundo{70, 30, 0, suelo});
    MiradaAcabada();
    PonEstimulo(8, &visto);
    s.ActualizaAccion();
    ASSERT_TRUE(En(13, 51));
    visto.flagsEstado |= 0x1u;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    visto.flagsEstado = 0;
}

TEST_F(RodeoSoldado, LasBusquedasVuelvenEnterasEnElBloque) {
    HastaRodear();
    s.ActualizaAccion();
    ASSERT_EQ(s.subfaseBusqueda, 2);
    s.bajandoArmaBusqueda = 1;
    s.objetivoBusqueda.Clear();
    RefSegura::Set(&s.objetivoBusqueda.bicho, &visto);
    s.objetivoBusqueda.posicion = PosMundo{70, 30, 0, suelo};
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);

    CAS c;
    {
        auto l = Lector(a);
        ASSERT_EQ(c.Serializa(0, l.get()), 0);
    }
    EXPECT_EQ(c.accion, 14);
    EXPECT_EQ(c.fase, 56);
    EXPECT_EQ(c.subfaseBusqueda, 2);
    EXPECT_EQ(c.esquinaBusqueda, s.esquinaBusqueda);
    EXPECT_EQ(c.vueltasBusqueda, 2);
    EXPECT_EQ(c.rumboBusqueda, s.rumboBusqueda);
    EXPECT_EQ(c.bajandoArmaBusqueda, 1);
    EXPECT_EQ(GetObjetivo<Bicho>(c.objetivoBusqueda2.bicho), &caja);
    EXPECT_EQ(GetObjetivo<Bicho>(c.objetivoBusqueda.bicho), &visto);
    EXPECT_EQ(c.objetivoBusqueda.posicion.poligono, suelo);
    ASSERT_EQ(c.poligonoBusqueda.GetNumVertices(), 4);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(c.poligonoBusqueda.GetVertices()[i].x, s.poligonoBusqueda.GetVertices()[i].x);
        EXPECT_EQ(c.poligonoBusqueda.GetVertices()[i].y, s.poligonoBusqueda.GetVertices()[i].y);
    }
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(c.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    c.Detach();

    // The outline's count found by its first vertex; a count past what the block holds fails.
    const Vertice2D v0 = s.poligonoBusqueda.GetVertices()[0];
    size_t at = 0;
    for (size_t i = 4; i + 8 <= a.size() && !at; i++) {
        int32_t n;
        float x, y;
        std::memcpy(&n, &a[i - 4], 4), std::memcpy(&x, &a[i], 4), std::memcpy(&y, &a[i + 4], 4);
        if (n == 4 && x == v0.x && y == v0.y) at = i - 4;
    }
    ASSERT_NE(at, 0u);
    for (int32_t malo : {-1, 5000, 0x7FFFFFFF}) {
        SCOPED_TRACE(malo);
        std::vector<uint8_t> m = a;
        std::memcpy(&m[at], &malo, 4);
        CAS roto;
        auto l = Lector(m);
        EXPECT_NE(roto.Serializa(0, l.get()), 0);
        EXPECT_EQ(roto.poligonoBusqueda.GetNumVertices() > 4096, false);
        roto.Detach();
    }
}
