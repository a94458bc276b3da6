// The binoculars: the turn by the 5-degree limit, following a target in sight over real geometry,
// the grace ticks, the target lost at once when it leaves its window, the put-away order, the
// interface bits and the saved block.
#include "Juego/Geometria/SectoresFuente.h"
#include "UnidadPrueba.h"

#include "Juego/AccionesUsuario/AUPrismaticos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"

#include <cmath>

namespace {

class AUPrismaticosPrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        // Open ground up to x 200, then a step 50 high that hides what stands on it.
        tabla = CargaFuenteSector("V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                                  "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 2 3 7 6 ALTURA 50 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        bicho->pos[0] = 10, bicho->pos[1] = 50, bicho->pos[2] = 1;
        bicho->poligono = tabla->GetSector(0)->GetPoligono(0);
        prismaticos = Lleva(AUPrismaticos::kTipoPrismaticos);
        accion = CreaAccion<AUPrismaticos>("AUPrismaticos");
        ASSERT_NE(accion, nullptr);
        soldado = Otro("SOLDADO1", TPB_SOLDADO, 190, 50);
        soldado->pos[2] = 1;
    }
    void Visible(bool si) {
        soldado->pos[0] = si ? 190 : 250;
        soldado->pos[2] = si ? 1 : 50;
    }
    // The order, the take-out and the first look tick.
    void EmpiezaAMirar() {
        Ordena(AUPrismaticos::kOrdenMirar, soldado);
        ASSERT_EQ(accion->estado, AUPrismaticos::SACANDO);
        FinAnim();
        Tick();
        ASSERT_EQ(accion->estado, AUPrismaticos::MIRANDO);
    }
    std::unique_ptr<TablaSectores> tabla;
    Bicho* prismaticos = nullptr;
    BichoEscucha* soldado = nullptr;
    AUPrismaticos* accion = nullptr;
};

} // namespace

// Exactly 5 degrees off the facing turns the character first; just inside it the binoculars come
// out at once; a failed turn ends the action.
TEST_F(AUPrismaticosPrueba, GiraSoloFueraDeCincoGrados) {
    struct Caso {
        float grados;
        bool gira;
    };
    for (const Caso c : {Caso{5.0f, true}, Caso{4.9f, false}, Caso{-5.0f, true}, Caso{-4.9f, false}}) {
        SCOPED_TRACE(c.grados);
        const double r = double(c.grados) * 3.14159265358979323846 / 180.0;
        soldado->pos[0] = float(10 + 100 * std::cos(r)), soldado->pos[1] = float(50 + 100 * std::sin(r));
        gestor->ordenes.clear();
        Ordena(AUPrismaticos::kOrdenMirar, soldado);
        EXPECT_EQ(accion->estado, c.gira ? AUPrismaticos::GIRANDO : AUPrismaticos::SACANDO);
        EXPECT_EQ(gestor->Cuenta(GestorMovimiento::GIRA_POS), c.gira ? 1 : 0);
        EXPECT_EQ(bicho->accionEnCurso, 1);
        if (c.gira) {
            gestor->estado = GestorMovimiento::HECHO;
            Tick();
            EXPECT_EQ(accion->estado, AUPrismaticos::SACANDO);
        }
        Ordena(AUPrismaticos::kOrdenGuardar);
        EXPECT_EQ(accion->estado, AUPrismaticos::REPOSO);
        gestor->estado = GestorMovimiento::EN_CURSO;
    }
    soldado->pos[0] = 10, soldado->pos[1] = 150;
    Ordena(AUPrismaticos::kOrdenMirar, soldado);
    gestor->estado = GestorMovimiento::FALLIDO;
    Tick();
    EXPECT_EQ(accion->estado, AUPrismaticos::REPOSO);
    EXPECT_EQ(bicho->accionEnCurso, 0);
}

// Hidden behind the step from the first look tick of the action: out and at once away, the camera
// event removed and the binoculars no longer in use; the action-in-progress byte is cleared.
TEST_F(AUPrismaticosPrueba, ObjetivoTapadoDesdeElPrincipio) {
    Visible(false);
    EmpiezaAMirar();
    ASSERT_EQ(servicios.eventos.size(), 1u);
    EXPECT_EQ(servicios.eventos[0].first, AUPrismaticos::kDramaBicho);
    EXPECT_EQ(prismaticos->contenedor, bicho.get());
    Tick();
    EXPECT_EQ(accion->estado, AUPrismaticos::GUARDANDO);
    EXPECT_EQ(servicios.quitados, std::vector<int32_t>{accion->idEvento});
    FinAnim();
    Tick();
    EXPECT_EQ(accion->estado, AUPrismaticos::REPOSO);
    EXPECT_EQ(bicho->accionEnCurso, 0);
    EXPECT_EQ(servicios.quitados.size(), 1u);
}

// In sight the character keeps turning toward the target; once hidden it waits 8 ticks, the last
// of them putting the binoculars away. A second look order while looking is ignored.
TEST_F(AUPrismaticosPrueba, OchoTicksDeGracia) {
    EmpiezaAMirar();
    for (int i = 0; i < 3; i++) Tick();
    EXPECT_GE(gestor->Cuenta(GestorMovimiento::GIRA_POS), 3);
    EXPECT_EQ(accion->perdidoVista, AUPrismaticos::kTicksGracia);
    Ordena(AUPrismaticos::kOrdenMirar, soldado);
    EXPECT_EQ(accion->estado, AUPrismaticos::MIRANDO);
    EXPECT_EQ(servicios.eventos.size(), 1u);
    Visible(false);
    for (int i = 0; i < 7; i++) {
        Tick();
        ASSERT_EQ(accion->estado, AUPrismaticos::MIRANDO) << i;
    }
    Tick();
    EXPECT_EQ(accion->estado, AUPrismaticos::GUARDANDO);
}

// A soldier seen at a window of the looker's scenario: the event of a character at a passage; when
// he leaves the window he is lost at once, without the grace ticks.
TEST_F(AUPrismaticosPrueba, DejaLaVentanaYSePierde) {
    BichoEscucha* ventana = Otro("VENTANA1", TPB_VENTANA, 190, 50);
    ventana->pos[2] = 1;
    DatosVentana datos;
    datos.escenario = bicho->escenario;
    ventana->datosTipo = &datos;
    soldado->ventana = ventana;
    Visible(false);
    EmpiezaAMirar();
    EXPECT_EQ(servicios.eventos.back().first, AUPrismaticos::kDramaBichoAcceso);
    Tick();
    EXPECT_EQ(accion->estado, AUPrismaticos::MIRANDO);
    EXPECT_EQ(accion->perdidoVista, AUPrismaticos::kTicksGracia);
    soldado->ventana = nullptr;
    Tick();
    EXPECT_EQ(accion->estado, AUPrismaticos::GUARDANDO);
    ventana->datosTipo = nullptr;
}

// The put-away order: from looking through the put-away animation, from the take-out at once;
// the interface shows the binoculars held and the window looked at while the event runs.
TEST_F(AUPrismaticosPrueba, GuardarYRepresentacion) {
    BichoEscucha* ventana = Otro("VENTANA1", TPB_VENTANA, 190, 50);
    ventana->pos[2] = 1;
    soldado = ventana;
    EmpiezaAMirar();
    EXPECT_EQ(servicios.eventos.back().first, AUPrismaticos::kDramaVentana);
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.ventanaObservada, ventana);
    EXPECT_TRUE(e.p.flagsObjetos & 0x2000000u);
    Ordena(AUPrismaticos::kOrdenGuardar);
    EXPECT_EQ(accion->estado, AUPrismaticos::GUARDANDO);
    EXPECT_EQ(servicios.quitados.size(), 1u);
    Ordena(AUPrismaticos::kOrdenGuardar);
    EXPECT_EQ(accion->estado, AUPrismaticos::GUARDANDO);
    EstadoInterfazUnidad e2;
    accion->AplicaRepresentacion(e2);
    EXPECT_EQ(e2.ventanaObservada, nullptr);
    Ordena(AUPrismaticos::kOrdenMirar, ventana);
    EXPECT_EQ(accion->estado, AUPrismaticos::GUARDANDO);
    QuitaDeContenido(prismaticos);
    EstadoInterfazUnidad e3;
    accion->AplicaRepresentacion(e3);
    EXPECT_FALSE(e3.p.flagsObjetos & 0x2000000u);
}

// The saved block comes back whole; a state out of range or a target that is gone fails the load
// and leaves the action idle.
TEST_F(AUPrismaticosPrueba, BloqueGrabado) {
    EmpiezaAMirar();
    Tick();
    const std::vector<uint8_t> bloque = GrabaDatos(*accion);
    AUPrismaticos copia;
    ASSERT_EQ(copia.SerializaDatos(0, Lector(bloque).get()), 0);
    EXPECT_EQ(copia.estado, AUPrismaticos::MIRANDO);
    EXPECT_EQ(copia.GetVictima(), soldado);
    EXPECT_EQ(copia.perdidoVista, AUPrismaticos::kTicksGracia);
    EXPECT_EQ(copia.idEvento, accion->idEvento);
    EXPECT_EQ(copia.eventoActivo, 1);
    EXPECT_EQ(GrabaDatos(copia), bloque);

    const std::vector<uint8_t> malo = ConEstado(bloque, 9);
    AUPrismaticos otra;
    EXPECT_EQ(otra.SerializaDatos(0, Lector(malo).get()), 1);
    EXPECT_EQ(otra.estado, AUPrismaticos::REPOSO);
    EXPECT_EQ(otra.GetVictima(), nullptr);
    QuitaBicho(mundo, soldado);
    AUPrismaticos sinObjetivo;
    EXPECT_EQ(sinObjetivo.SerializaDatos(0, Lector(bloque).get()), 1);
    EXPECT_EQ(sinObjetivo.cargada, 0);
}
