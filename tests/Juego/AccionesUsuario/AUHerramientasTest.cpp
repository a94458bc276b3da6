// The tools: the cutters on the helm and on a fence, a stop while cutting, the blowtorch's shot and
// weld (also cut short or on a soldier who fell meanwhile), the repair with its swallowed orders
// and the lying repairer, the interface bits and the saved blocks.
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUHerramientas.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Interacciones/RelacionesBichos.h"

#include "UnidadPrueba.h"

namespace {

class AUHerramientasPrueba : public UnidadAccionPrueba {
protected:
    void SetUp() override {
        UnidadAccionPrueba::SetUp();
        tenazas = CreaAccion<AUUsarTenazas>("AUUsarTenazas");
        soplete = CreaAccion<AUUsarSoplete>("AUUsarSoplete");
        reparar = CreaAccion<AUReparar>("AUReparar");
        ASSERT_NE(tenazas, nullptr);
        ASSERT_NE(soplete, nullptr);
        ASSERT_NE(reparar, nullptr);
        for (EntidadPrueba* e : {&cizallas, &herramienta}) {
            Registra(&e->bicho, false);
            ASSERT_EQ(bicho->contenido->Add(&e->bicho), 0);
        }
        herramienta.datos.palabras[0] = 5;
        for (EntidadPrueba* e : {&timon, &soldado}) {
            e->bicho.pos[0] = 400;
            e->bicho.pos[1] = 150;
            Registra(&e->bicho);
        }
    }
    // Ordered, walked and turned: the work animation started.
    void HastaTrabajar(int32_t orden, Bicho* objetivo) {
        Ordena(orden, objetivo);
        Tick(GestorMovimiento::HECHO);
        Tick(GestorMovimiento::HECHO);
    }

    AUUsarTenazas* tenazas = nullptr;
    AUUsarSoplete* soplete = nullptr;
    AUReparar* reparar = nullptr;
    EntidadPrueba cizallas{"TENAZAS1", TPB_TENAZAS};
    EntidadPrueba herramienta{"SOPLETE1", TPB_SOPLETE};
    EntidadPrueba timon{"TIMON1", AUUsarTenazas::kTipoTimon};
    EntidadPrueba soldado{"PU_SOLDADO", TPB_SOLDADO};
};

} // namespace

// The helm: the walk, the turn, event 157 as the cutting starts and event 46 on the cut; a stop
// order while cutting ends at once with the cut made. The cutters' in-use byte lasts the action.
TEST_F(AUHerramientasPrueba, TenazasEnElTimon) {
    for (const bool parar : {false, true}) {
        SCOPED_TRACE(parar);
        timon.oyente.eventos.clear();
        Ordena(AUUsarTenazas::kOrdenCortar, &timon.bicho);
        ASSERT_EQ(tenazas->estado, AUUsarTenazas::ANDANDO);
        EXPECT_EQ(Gesto(*tenazas), 2);
        EXPECT_EQ(cizallas.bicho.sigueContenedor, 1);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(tenazas->estado, AUUsarTenazas::GIRANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(tenazas->estado, AUUsarTenazas::CORTANDO);
        EXPECT_EQ(anim->animacion, FindIdAnimacion("USAR_CIZALLAS"));
        EstadoInterfazUnidad e;
        tenazas->AplicaRepresentacion(e);
        EXPECT_NE(e.GetPalabra(20) & 0x20000000u, 0u);
        EXPECT_NE(e.p.flagsObjetos & 0x100000u, 0u);
        if (parar)
            Ordena(21);
        else
            Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(tenazas->IsActiva());
        EXPECT_EQ(timon.oyente.eventos,
                  (std::vector<int32_t>{AUUsarTenazas::kEventoEmpiezaCorte, AUUsarTenazas::kEventoCorte}));
        EXPECT_EQ(cizallas.bicho.sigueContenedor, 0);
    }
}

// A fence whose two sides cannot be reached, or a target that is no fence nor helm, is refused with
// the refusal gesture; the fence's shock ends the cut without making it.
TEST_F(AUHerramientasPrueba, TenazasRechazoYDescarga) {
    EntidadPrueba valla{"ALAMBRADA1", TPB_ALAMBRADA};
    DatosAlambrada datos;
    valla.bicho.datosTipo = &datos;
    Registra(&valla.bicho);
    for (Bicho* b : {&valla.bicho, &soldado.bicho}) {
        tenazas->gestoPendiente = 0;
        Ordena(AUUsarTenazas::kOrdenCortar, b);
        EXPECT_EQ(Gesto(*tenazas), 5);
        EXPECT_FALSE(tenazas->IsActiva());
    }
    valla.bicho.datosTipo = nullptr;
    Quita(&valla.bicho);

    HastaTrabajar(AUUsarTenazas::kOrdenCortar, &timon.bicho);
    ASSERT_EQ(tenazas->estado, AUUsarTenazas::CORTANDO);
    timon.oyente.eventos.clear();
    PlantillaOrden descarga;
    descarga.Set(AUUsarTenazas::kImpactoDescarga);
    MensajeImpacto m;
    m.plantilla = &descarga;
    EXPECT_TRUE(tenazas->OnMensaje(5, reinterpret_cast<intptr_t>(&m)));
    EXPECT_FALSE(tenazas->IsActiva());
    EXPECT_EQ(timon.oyente.Cuenta(AUUsarTenazas::kEventoCorte), 0);
}

// The shot: no acknowledgement, "DISPARAR_SOPLETE", and one impact and one charge even when cut
// short by a stop; a use order meanwhile changes nothing. A soldier who fell after the work began
// is still hit.
TEST_F(AUHerramientasPrueba, SopleteDispara) {
    Ordena(AUUsarSoplete::kOrdenDisparar, &soldado.bicho);
    EXPECT_EQ(Gesto(*soplete), 0);
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(soplete->estado, AUUsarSoplete::TRABAJANDO);
    EXPECT_EQ(anim->animacion, FindIdAnimacion("DISPARAR_SOPLETE"));
    Ordena(AUUsarSoplete::kOrdenUsar, &timon.bicho);
    EXPECT_EQ(soplete->estado, AUUsarSoplete::TRABAJANDO);
    EXPECT_EQ(soplete->dispara, 1);
    EXPECT_EQ(soplete->GetVictima(), &soldado.bicho);
    Ordena(21);
    EXPECT_FALSE(soplete->IsActiva());
    EXPECT_EQ(soldado.oyente.Cuenta(AccionCuerpoACuerpo::kEventoImpacto), 1);
    EXPECT_EQ(herramienta.datos.palabras[0], 4);
    EXPECT_EQ(herramienta.bicho.sigueContenedor, 0);

    HastaTrabajar(AUUsarSoplete::kOrdenDisparar, &soldado.bicho);
    ASSERT_EQ(soplete->estado, AUUsarSoplete::TRABAJANDO);
    soldado.bicho.flagsEstado |= 0x01;
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(soplete->IsActiva());
    EXPECT_EQ(soldado.oyente.Cuenta(AccionCuerpoACuerpo::kEventoImpacto), 2);
    EXPECT_EQ(herramienta.datos.palabras[0], 3);

    // A dead soldier is no target.
    Ordena(AUUsarSoplete::kOrdenDisparar, &soldado.bicho);
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_FALSE(soplete->IsActiva());
    EstadoInterfazUnidad e;
    soplete->AplicaRepresentacion(e);
    EXPECT_NE(e.p.flagsObjetos & 0x200000u, 0u);
    EXPECT_EQ(e.p.cargasSoplete, 3);
}

// The weld: a welded door or window gets event 78 and the blowtorch a charge and its used word; one
// that is not welded ends the walk. A window's welded byte is its record's second open flag.
TEST_F(AUHerramientasPrueba, SopleteSuelda) {
    DatosPuerta datosPuerta;
    DatosVentana datosVentana;
    struct Caso {
        const char* nombre;
        uint32_t tipo;
        DatosEspecificos* datos;
        uint8_t* soldada;
    } casos[] = {{"PUERTA1", TPB_PUERTA, &datosPuerta, &datosPuerta.cerradaSoplete},
                 {"VENTANA1", TPB_VENTANA, &datosVentana, &datosVentana.abierta2}};
    int32_t cargas = herramienta.datos.palabras[0];
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntidadPrueba paso{c.nombre, c.tipo};
        *c.soldada = 1;
        paso.bicho.datosTipo = c.datos;
        paso.bicho.pos[0] = 400;
        Registra(&paso.bicho);
        Ordena(AUUsarSoplete::kOrdenUsar, &paso.bicho);
        EXPECT_EQ(Gesto(*soplete), 2);
        Tick(GestorMovimiento::HECHO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(soplete->estado, AUUsarSoplete::TRABAJANDO);
        EXPECT_EQ(anim->animacion, FindIdAnimacion("USAR_SOPLETE"));
        Tick(GestorMovimiento::HECHO);
        EXPECT_FALSE(soplete->IsActiva());
        EXPECT_EQ(paso.oyente.eventos, (std::vector<int32_t>{AUUsarSoplete::kEventoSoldar}));
        EXPECT_EQ(herramienta.datos.palabras[0], --cargas);
        EXPECT_EQ(herramienta.datos.palabras[1], 1);

        *c.soldada = 0;
        Ordena(AUUsarSoplete::kOrdenUsar, &paso.bicho);
        Tick(GestorMovimiento::EN_CURSO);
        EXPECT_FALSE(soplete->IsActiva());
        EXPECT_EQ(herramienta.datos.palabras[0], cargas);
        paso.bicho.datosTipo = nullptr;
        Quita(&paso.bicho);
    }
}

// The repair takes every order while it runs (a walk order is swallowed); a lying repairer stands
// up first; a stop while walking ends it.
TEST_F(AUHerramientasPrueba, Reparar) {
    EXPECT_FALSE(reparar->IsActiva());
    Ordena(AUReparar::kOrdenReparar, &timon.bicho);
    ASSERT_EQ(reparar->estado, AUReparar::ANDANDO);
    EXPECT_EQ(Gesto(*reparar), 2);
    OrdenaEnPunto(20, 50, 50);
    EXPECT_EQ(unidad->accionActual, reparar);
    EXPECT_EQ(reparar->estado, AUReparar::ANDANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(reparar->IsActiva());

    bicho->tipoMotor = AccionCuerpoACuerpo::kEstadoAgachado;
    gestor->ordenes.clear();
    Ordena(AUReparar::kOrdenReparar, &timon.bicho);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(reparar->estado, AUReparar::LEVANTANDOSE);
    EXPECT_EQ(gestor->Posturas(), (std::vector<int32_t>{0}));
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(reparar->IsActiva());
    bicho->tipoMotor = 1;

    Ordena(AUReparar::kOrdenReparar, &timon.bicho);
    Ordena(21);
    EXPECT_EQ(reparar->estado, AUReparar::PARANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(reparar->IsActiva());
}

// Each tool's saved block: what it saved loads and saves the same; a state out of range or a
// missing target fails the load and frees the action.
TEST_F(AUHerramientasPrueba, BloquesGrabados) {
    struct Caso {
        AccionUsuario* accion;
        int32_t orden;
        int32_t estadoMalo;
        AccionUsuario* (*crea)();
    };
    const Caso casos[] = {
        {tenazas, AUUsarTenazas::kOrdenCortar, 5, [] { return static_cast<AccionUsuario*>(new AUUsarTenazas); }},
        {soplete, AUUsarSoplete::kOrdenDisparar, 2, [] { return static_cast<AccionUsuario*>(new AUUsarSoplete); }},
        {reparar, AUReparar::kOrdenReparar, 4, [] { return static_cast<AccionUsuario*>(new AUReparar); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion->GetCodigo());
        Bicho* objetivo = c.orden == AUUsarTenazas::kOrdenCortar ? &timon.bicho : &soldado.bicho;
        Ordena(c.orden, objetivo);
        ASSERT_TRUE(c.accion->IsActiva());
        const std::vector<uint8_t> bytes = GrabaDatos(*c.accion);
        c.accion->Terminar(TERMINA_PROPIA);
        std::unique_ptr<AccionUsuario> otra(c.crea());
        auto r = Lector(bytes);
        ASSERT_EQ(otra->SerializaDatos(0, r.get()), 0);
        EXPECT_TRUE(otra->IsActiva());
        EXPECT_EQ(static_cast<AccionCuerpoACuerpo*>(otra.get())->GetVictima(), objetivo);
        EXPECT_EQ(GrabaDatos(*otra), bytes);

        auto malo = bytes;
        std::memcpy(&malo[TamanoBase()], &c.estadoMalo, 4);
        std::unique_ptr<AccionUsuario> mala(c.crea());
        auto rm = Lector(malo);
        EXPECT_EQ(mala->SerializaDatos(0, rm.get()), 1);
        EXPECT_EQ(mala->cargada, 0);
        EXPECT_FALSE(mala->IsActiva());
    }
    Quita(&timon.bicho);
    Ordena(AUUsarSoplete::kOrdenDisparar, &soldado.bicho);
    const std::vector<uint8_t> bytes = GrabaDatos(*soplete);
    Quita(&soldado.bicho);
    AUUsarSoplete otra;
    auto r = Lector(bytes);
    EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
    EXPECT_EQ(otra.GetVictima(), nullptr);
    EXPECT_FALSE(otra.IsActiva());
}
