// The player unit: its description, attachment, weight, interface record refresh, the user-action
// base's hit mark and gestures, the services' movement and healing rules, and the order cycle: the
// action code table, the dispatch with its pending order, impacts, controllers, states, idling.
#include "comun/MundoPrueba.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class ComporUsuarioPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        dificultad = GetEstadoPartida().dificultad;
        // The unit's movement manager takes a path tool from the live table.
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
    }
    void TearDown() override {
        PathTool::LiberaTabla();
        GetEstadoPartida().dificultad = dificultad;
        PruebaNodosMsb::TearDown();
    }
    // A unit read from the behaviour node's text.
    std::unique_ptr<ComporUsuario> Unidad(const char* texto, int* resultado = nullptr) {
        auto u = std::make_unique<ComporUsuario>();
        NodoMsb* n = Nodo(texto);
        EXPECT_NE(n, nullptr);
        int r = u->Init(n);
        if (resultado) *resultado = r;
        return u;
    }
    std::vector<std::string> Clases(const ComporUsuario& u) {
        std::vector<std::string> v;
        for (NodoLista* n = u.acciones.GetPrimerNodo(); n; n = u.acciones.GetSiguiente(n))
            v.push_back(RegistroAU::GetNombreDe(ListaEnlazada<AccionUsuario*>::GetElemento(n)));
        return v;
    }
    int32_t dificultad = 0;
};

// A character holding items without a world: the entries are added to its contents directly.
struct Portador {
    explicit Portador(const char* nombre) : bicho(nombre) {
        bicho.contenido = new ContenidoBicho;
        bicho.contenido->Init(&bicho);
    }
    ~Portador() {
        delete bicho.contenido;
        bicho.contenido = nullptr;
    }
    void Lleva(Bicho* objeto) {
        auto* e = new EntradaContenido;
        e->bicho = objeto;
        bicho.contenido->GetLista().Add(e);
    }
    Bicho bicho;
};

// A user action that records what the base hands it.
class AccionPrueba : public AccionUsuario {
public:
    void Terminar(int32_t razon) override {
        razones.push_back(razon);
        vidaAlTerminar = bicho ? bicho->vida : -1;
    }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override {
        AccionUsuario::AplicaRepresentacion(e);
        e.p.mascaraObjetos |= mascara;
        if (ventana) e.pasoObservado = ventana;
    }
    std::vector<int32_t> razones;
    int32_t vidaAlTerminar = -1;
    uint32_t mascara = 0;
    Bicho* ventana = nullptr;
};

// A death component whose impact stays in progress until told otherwise.
class MuerteLenta : public Muerte {
public:
    void RecibeImpacto(const RegistroImpacto& i) override {
        Muerte::RecibeImpacto(i);
        estado = terminado ? kImpactoTerminado : 1;
    }
    bool terminado = false;
};

RegistroImpacto Impacto(const PlantillaOrden& p) {
    RegistroImpacto i;
    i.plantilla = &p;
    return i;
}

} // namespace

TEST_F(ComporUsuarioPrueba, AccionesPorNombreDeClase) {
    int r = 1;
    auto u = Unidad("[ .ACCIONES ( ( AUCambiarPostura [ ] ) ( AUGoTo [ ] ) ( AUCambiarPostura [ ] ) )"
                    " .ACCIONES2 ( ( AUUsarMuneco [ ] ) ) ]",
                    &r);
    ASSERT_EQ(r, 0);
    EXPECT_EQ(Clases(*u), (std::vector<std::string>{"AUCambiarPostura", "AUGoTo", "AUCambiarPostura", "AUUsarMuneco"}));
    // Orders find the first action of a code.
    EXPECT_EQ(u->FindAccion(33), u->acciones.GetPrimero());
    EXPECT_NE(u->FindAccion(82), nullptr);
    EXPECT_EQ(u->FindAccion(83), nullptr);
    EXPECT_NE(u->GetMuerte(), nullptr);
    EXPECT_NE(u->GetGestorMovimiento(), nullptr);
    EXPECT_NE(u->GetArmaEnMano(), nullptr);
    EXPECT_EQ(u->armaPreparada, 1);
    EXPECT_EQ(u->zonaTraje, -1);
    EXPECT_EQ(u->dramaEvento, -1);

    auto tres = Unidad("[ .ACCIONES ( ( AUGoTo [ ] ) ( AUCambiarPostura [ ] ) ( AUGoTo [ ] ) ) ]", &r);
    ASSERT_EQ(r, 0);
    EXPECT_EQ(Clases(*tres), (std::vector<std::string>{"AUGoTo", "AUCambiarPostura", "AUGoTo"}));
    EXPECT_EQ(tres->FindAccion(1), tres->acciones.GetPrimero());
    EXPECT_NE(tres->acciones.GetPrimero(), tres->acciones.GetUltimo());
}

TEST_F(ComporUsuarioPrueba, AccionDesconocidaFallaSinDejarNada) {
    const char* textos[] = {
        "[ .ACCIONES ( ( AUGoTo [ ] ) ( AUVolar [ ] ) ( AUCambiarPostura [ ] ) ) ]",
        "[ .ACCIONES ( ( AUGoTo [ ] ) ) .ACCIONES2 ( ( augoto [ ] ) ) ]",
        "[ .ACCIONES ( ( ) ) ]",
        // A name longer than a class name is cut and then unknown.
        "[ .ACCIONES ( ( AUCambiarPosturaAUCambiarPosturaAUCambiarPostura [ ] ) ) ]",
    };
    for (const char* t : textos) {
        SCOPED_TRACE(t);
        int r = 0;
        auto u = Unidad(t, &r);
        EXPECT_NE(r, 0);
        EXPECT_TRUE(u->acciones.IsVacia());
        EXPECT_FALSE(u->IsActivo());
        EXPECT_EQ(u->GetMuerte(), nullptr);
        EXPECT_EQ(u->GetGestorMovimiento(), nullptr);
    }
}

TEST_F(ComporUsuarioPrueba, EventosYClavesDeLaDescripcion) {
    auto u = Unidad("[ .EVENTO_AL_INTERACTUAR HOLAQUETAL .EVENTO_PARA_HACERME_MANEJABLE MANE"
                    " .EVENTO_LANZA_PARACAIDAS_LLEGADA_SUELO PARA .EVENTO_ACTIVA_RATA R .SALTA_VALLAS 1"
                    " .EMPIEZA_NO_SELECCIONADO 1 .DUENO OTRO ]");
    EXPECT_EQ(u->eventoAlInteractuar, CodigoEvento("HOLA"));
    EXPECT_EQ(u->eventoAlInteractuar, ('H' << 24u) | ('O' << 16u) | ('L' << 8u) | 'A');
    // The parachute's event wins.
    EXPECT_EQ(u->eventoManejable, CodigoEvento("PARA"));
    EXPECT_EQ(u->eventoActivaRata, uint32_t('R') << 24);
    EXPECT_EQ(u->saltaVallas, 1);
    EXPECT_EQ(u->saltaAcantilados, 0);
    EXPECT_EQ(u->empiezaNoSeleccionado, 1);
    ASSERT_NE(u->datosInicio, nullptr);
    EXPECT_STREQ(u->datosInicio->dueno, "OTRO");
    EXPECT_EQ(CodigoEvento(""), 0u);
}

TEST_F(ComporUsuarioPrueba, SetBichoIntervaloPesoYArma) {
    struct Caso {
        const char* nombre;
        int32_t intervalo;
        bool detectable;
    };
    for (const Caso& c : {Caso{"COMANDO", 573, true}, Caso{"RARUVU", 330, false}}) {
        SCOPED_TRACE(c.nombre);
        auto u = Unidad("[ ]");
        Bicho b(c.nombre);
        ASSERT_EQ(u->SetBicho(&b), 0);
        EXPECT_EQ(u->intervaloInquieto, c.intervalo);
        EXPECT_EQ(b.interfaz, &u->estadoInterfaz);
        EXPECT_EQ(b.flagsControl & 0x11, 0x11u);
        EXPECT_EQ((b.flagsVisibilidad & 0x2) != 0, c.detectable);
        EXPECT_TRUE(b.flagsA & 0x80);
        // A second attachment changes nothing.
        Bicho otro("ESPIA");
        EXPECT_EQ(u->SetBicho(&otro), 1);
        EXPECT_EQ(u->GetBicho(), &b);
        u->QuitaBicho();
        EXPECT_EQ(b.interfaz, nullptr);
        EXPECT_EQ(b.flagsControl & 0x11, 0u);
        EXPECT_FALSE(b.flagsVisibilidad & 0x2);
    }

    // The dog is never detectable; a unit that starts not selected marks its character so.
    auto perro = Unidad("[ .EMPIEZA_NO_SELECCIONADO 1 ]");
    Bicho vaziri("VAZIRI");
    ASSERT_EQ(perro->SetBicho(&vaziri), 0);
    EXPECT_FALSE(vaziri.flagsVisibilidad & 0x2);
    EXPECT_TRUE(vaziri.flagsEstado & 0x800000);
    EXPECT_EQ(vaziri.flagsControl & 0x1, 0u);
    perro->QuitaBicho();

    // The maximum load of COMANDO is 130000 g.
    auto u = Unidad("[ ]");
    Portador p("COMANDO");
    DatosEspecificos cargaPistola;
    cargaPistola.palabras[1] = 8;
    Bicho pistola("PISTOLA"), metralleta("METRALLETA");
    pistola.tipo = 11;
    pistola.datosTipo = &cargaPistola;
    metralleta.tipo = 56;
    p.Lleva(&metralleta);
    p.Lleva(&pistola);
    ASSERT_EQ(u->SetBicho(&p.bicho), 0);
    EXPECT_EQ(u->GetArmaEnMano()->tipoPedido, 1);
    u->AddPeso(129999);
    EXPECT_FALSE(p.bicho.flagsEstado & 0x100000);
    u->AddPeso(1);
    EXPECT_TRUE(p.bicho.flagsEstado & 0x100000);
    u->RemovePeso(1);
    EXPECT_FALSE(p.bicho.flagsEstado & 0x100000);
    u->QuitaBicho();
}

TEST_F(ComporUsuarioPrueba, RefrescoDelEstadoInterfaz) {
    auto u = Unidad("[ ]");
    Bicho b("COMANDO");
    ASSERT_EQ(u->SetBicho(&b), 0);
    EstadoInterfazUnidad& e = u->estadoInterfaz;
    e.humorRetrato = 3;
    u->ActualizaEstadoInterfaz();
    EXPECT_EQ(e.GetPalabra(20), 0x500000u);
    float f = 0;
    uint32_t w = e.GetPalabra(19);
    std::memcpy(&f, &w, 4);
    EXPECT_EQ(f, -1.0f);
    EXPECT_EQ(e.GetPalabra(23), 8u);
    EXPECT_EQ(int32_t(e.GetPalabra(36)), -1);
    EXPECT_EQ(e.GetPalabra(53), 6u);
    EXPECT_EQ(e.p.fachadaActual, -1);
    EXPECT_EQ(e.humorRetrato, 0);
    EXPECT_EQ(e.p.flagsObjetos, 0u);
    // No contents, no backpack.
    EXPECT_EQ(e.p.mascaraObjetos, 0x100000u);
    u->QuitaBicho();

    // A marked held item sets bit 9; an action's pick-up mask gives way without a backpack.
    auto v = Unidad("[ ]");
    auto* accion = CreaObjeto<AccionPrueba>();
    accion->mascara = 0x3;
    ASSERT_TRUE(v->AddAccion(accion));
    Portador p("COMANDO");
    Bicho marcado("DOCUMENTO");
    marcado.flagsExtra = 0x8;
    p.Lleva(&marcado);
    ASSERT_EQ(v->SetBicho(&p.bicho), 0);
    v->ActualizaEstadoInterfaz();
    EXPECT_EQ(v->estadoInterfaz.p.flagsObjetos, 0x200u);
    EXPECT_TRUE(v->estadoInterfaz.TestBit(9));
    EXPECT_EQ(v->estadoInterfaz.p.mascaraObjetos, 0x100000u);

    // A window in use shows, unless the unit is in its special situation.
    Bicho ventana("VENTANA");
    p.bicho.ventana = &ventana;
    v->ActualizaEstadoInterfaz();
    EXPECT_EQ(v->estadoInterfaz.p.flagsSituacion, 0x500100u);
    v->flagsUnidad |= 0x1000;
    v->ActualizaEstadoInterfaz();
    EXPECT_EQ(v->estadoInterfaz.p.flagsSituacion, 0x501000u);
    p.bicho.ventana = nullptr;

    // The bars: a reserve without a maximum shows 0 %.
    v->aire = 50;
    v->agarre = 1000;
    v->ActualizaEstadoInterfaz();
    EXPECT_FLOAT_EQ(v->estadoInterfaz.p.barraAgarre, 50.0f);
    Bicho desconocido("NADIE");
    v->QuitaBicho();
    ASSERT_EQ(v->SetBicho(&desconocido), 0);
    v->aire = v->agarre = v->frio = 10;
    v->ActualizaEstadoInterfaz();
    EXPECT_EQ(v->estadoInterfaz.p.barraAgarre, 0.0f);
    EXPECT_EQ(v->estadoInterfaz.p.barraAire, 0.0f);
    v->QuitaBicho();
}

// The unit attaches its character record; each tick resets it and the interface state fills the
// character's situation, which the passage rules then read; leaving the entity takes it away.
TEST_F(ComporUsuarioPrueba, RegistroDePersonajePorTick) {
    auto u = Unidad("[ ]");
    Bicho b("COMANDO");
    ASSERT_EQ(u->SetBicho(&b), 0);
    ASSERT_EQ(b.personaje, &u->personaje);
    EXPECT_EQ(b.personaje->tipoTraje, 6);
    EXPECT_EQ(b.personaje->idEscenario, -1);

    Bicho ventana("VENTANA");
    b.ventana = &ventana;
    u->personaje.capacidades[0] = 0xFFu;
    u->ActualizaEstadoInterfaz();
    EXPECT_EQ(uint32_t(b.personaje->estadoPersonaje), 0x500100u);
    EXPECT_FALSE(IsPersonajeLibre(&b));
    b.ventana = nullptr;

    // A tick starts from the reset record.
    ASSERT_TRUE(u->IsActivo());
    u->Update();
    EXPECT_EQ(u->personaje.capacidades[0], 0u);
    EXPECT_EQ(uint32_t(b.personaje->estadoPersonaje) & 0x100u, 0u);

    u->QuitaBicho();
    EXPECT_EQ(b.personaje, nullptr);
}

TEST_F(ComporUsuarioPrueba, ListasDelRegistroSueltanLoQueDesaparece) {
    EstadoInterfazUnidad e;
    auto a = std::make_unique<Bicho>("BOMBA_1");
    Bicho b("BOMBA_2"), c("BOMBA_3");
    ASSERT_TRUE(e.bombasPuestas.Add(a.get()));
    ASSERT_TRUE(e.bombasPuestas.Add(&b));
    ASSERT_TRUE(e.bombasPuestas.Add(&c));
    a.reset();
    EXPECT_EQ(e.bombasPuestas.Get(0), nullptr);
    e.Reset();
    EXPECT_EQ(e.bombasPuestas.GetNum(), 3);
    e.bombasPuestas.Compacta();
    ASSERT_EQ(e.bombasPuestas.GetNum(), 2);
    EXPECT_EQ(e.bombasPuestas.Get(0), &b);
    EXPECT_EQ(e.bombasPuestas.Get(1), &c);
    for (int i = 0; i < 3; i++) EXPECT_TRUE(e.bombasPuestas.Add(&b));
    EXPECT_FALSE(e.bombasPuestas.Add(&c));
    // Bit numbers beyond the plain block are ignored.
    e.SetBit(1);
    e.SetBit(32 * 44);
    EXPECT_EQ(e.p.flagsObjetos, 0x2u);
    EXPECT_FALSE(e.TestBit(32 * 44));
}

TEST_F(ComporUsuarioPrueba, BaseGestosYMarcaDeImpacto) {
    auto u = Unidad("[ ]");
    auto* accion = CreaObjeto<AccionPrueba>();
    ASSERT_EQ(accion->Init(nullptr), 0);
    ASSERT_TRUE(u->AddAccion(accion));
    auto* muerte = new MuerteLenta;
    u->SetMuerte(muerte);
    Bicho b("COMANDO");
    b.vida = b.vidaMaxima = 100;
    ASSERT_EQ(u->SetBicho(&b), 0);
    EXPECT_EQ(accion->compor, u.get());
    // Reserves left: the portrait shows no exhaustion.
    u->aire = u->frio = 10;

    // The gesture goes to the record once.
    accion->MarcaOrdenRechazada(nullptr, 3);
    u->ActualizaEstadoInterfaz();
    EXPECT_EQ(u->estadoInterfaz.gestoRetrato, 5);
    u->ActualizaEstadoInterfaz();
    EXPECT_EQ(u->estadoInterfaz.gestoRetrato, 0);

    // A hit with life left raises the mark until the hit is over.
    PlantillaOrden leve;
    leve.datos.modoDano = DANO_RESTA;
    leve.datos.cantidad = 30;
    MensajeImpacto i;
    i.plantilla = &leve;
    EXPECT_TRUE(accion->OnMensaje(5, reinterpret_cast<intptr_t>(&i)));
    EXPECT_TRUE(accion->razones.empty());
    muerte->Update(); // the damage lands on the next tick
    EXPECT_EQ(b.vida, 70);
    EXPECT_EQ(u->estadoImpacto, 1);
    EXPECT_TRUE(u->estadoInterfaz.p.flagsMarca & 0x40);
    accion->Update();
    EXPECT_TRUE(u->estadoInterfaz.p.flagsMarca & 0x40);
    EXPECT_EQ(accion->marcaPuesta, 1);
    muerte->terminado = true;
    u->RecibeImpacto(Impacto(PlantillaOrden{}));
    EXPECT_EQ(u->estadoImpacto, 2);
    accion->Update();
    EXPECT_EQ(accion->marcaPuesta, 0);
    EXPECT_FALSE(u->estadoInterfaz.p.flagsMarca & 0x40);

    // A fatal hit ends the action with reason 0 before the impact is applied.
    EXPECT_FALSE(accion->OnMensaje(6, 0));
    PlantillaOrden mortal;
    mortal.datos.modoDano = DANO_MATA;
    i.plantilla = &mortal;
    EXPECT_TRUE(accion->OnMensaje(5, reinterpret_cast<intptr_t>(&i)));
    EXPECT_EQ(accion->razones, std::vector<int32_t>{TERMINA_MUERTE});
    EXPECT_EQ(accion->vidaAlTerminar, 70);
    muerte->Update();
    EXPECT_EQ(b.vida, 0);
    u->QuitaBicho();
    EXPECT_EQ(accion->bicho, nullptr);

    AccionUsuario sola;
    EXPECT_EQ(sola.SetBicho(&b, nullptr), 1);
    EXPECT_EQ(sola.bicho, nullptr);
}

TEST_F(ComporUsuarioPrueba, ReglasDeMovimiento) {
    auto u = Unidad("[ .SALTA_VALLAS 1 ]");
    Bicho b("COMANDO");
    ASSERT_EQ(u->SetBicho(&b), 0);
    struct Caso {
        uint32_t estadoPeaton;
        bool detenido;
        int32_t modo;
        uint32_t andando, corriendo;
    };
    const Caso casos[] = {
        {1, false, 0, 0x1108, 0x1118},
        {5, false, 2, 0, 0},
        {6, false, 1, 0x3000, 0x3000},
        {11, false, 3, 0x1108, 0x1118},
        {17, false, 3, 0x1108, 0x1118},
        {27, false, 0, 0x1000, 0x1000},
        {3, false, 0, 0, 0},
        {6, true, 7, 0x4b, 0x4b},
        {1, true, 7, 0x4b, 0x4b},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estadoPeaton << " " << c.detenido);
        b.tipoMotor = c.estadoPeaton;
        b.flagsVisibilidad = c.detenido ? 0x20 : 0;
        EXPECT_EQ(u->GetModoMovimiento(), c.modo);
        EXPECT_EQ(u->GetCapacidades(false), c.andando);
        EXPECT_EQ(u->GetCapacidades(true), c.corriendo);
    }
    b.flagsVisibilidad = 0;

    // A crouched character ordered to run walks; a swimmer swims fast.
    EstadoLogico postura;
    b.estadoLogico = &postura;
    b.tipoMotor = 1;
    postura.actual = 5;
    // No floor polygon: the order is kept but finds no path.
    EXPECT_EQ(u->IrAPos(PosMundo{1, 2, 0, nullptr}, true, 0), 1);
    EXPECT_EQ(u->GetGestorMovimiento()->ultima.corriendo, 0);
    postura.actual = 0;
    u->IrAPos(PosMundo{}, true, 0);
    EXPECT_EQ(u->GetGestorMovimiento()->ultima.corriendo, 1);
    b.tipoMotor = 5;
    postura.actual = 5;
    u->IrAPos(PosMundo{}, true, 0);
    EXPECT_EQ(u->GetGestorMovimiento()->ultima.corriendo, 1);
    EXPECT_EQ(u->GetDistanciaA(nullptr), 0.0f);

    // Posture changes: 5 sets and 0 clears the low bit, any other keeps it; all wait for the motor.
    u->CambiarPostura(5, nullptr);
    EXPECT_TRUE(b.flagsEstado & 0x80);
    u->esperaMotor = 0;
    u->CambiarPostura(3, nullptr);
    EXPECT_TRUE(b.flagsEstado & 0x80);
    EXPECT_EQ(u->esperaMotor, 1);
    u->CambiarPostura(0, nullptr);
    EXPECT_FALSE(b.flagsEstado & 0x80);
    EXPECT_EQ(u->TestGestorPostura(), 5);
    postura.actual = 2;
    EXPECT_EQ(u->TestGestorPostura(), 0);
    b.estadoLogico = nullptr;
    u->QuitaBicho();
}

TEST_F(ComporUsuarioPrueba, CuraPorDificultad) {
    struct Caso {
        int32_t dificultad;
        bool grande;
        int32_t vida;
    };
    // From 10 of 80.
    const Caso casos[] = {{0, true, 80}, {0, false, 50}, {1, true, 50}, {1, false, 30}, {2, true, 30}, {2, false, 20}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.dificultad << " " << c.grande);
        GetEstadoPartida().dificultad = c.dificultad;
        ComporUsuario u;
        Bicho b("COMANDO");
        b.vidaMaxima = 80;
        b.vida = 10;
        u.Cura(&b, c.grande);
        EXPECT_EQ(b.vida, c.vida);
    }
    // Never beyond the maximum; the crouching treatment heals in full.
    GetEstadoPartida().dificultad = 0;
    ComporUsuario u;
    Bicho b("COMANDO");
    b.vidaMaxima = 81;
    b.vida = 80;
    u.Cura(&b, false);
    EXPECT_EQ(b.vida, 81);
    GetEstadoPartida().dificultad = 2;
    b.vida = 1;
    b.flagsCautivo = 0x1;
    u.CuraGrande(&b);
    EXPECT_EQ(b.vida, 81);
}

TEST(ComporUsuario, BuscaTextoClave) {
    struct Caso {
        int32_t id;
        const char* nombre;
    };
    const Caso casos[] = {
        {45, "CIZALLAS"},         {47, "LANZALLAMAS"},      {16, "SENYUELO"}, {11, "AGACHARSE_LEVANTARSE"},
        {65, "ATAR_&_AMORDAZAR"}, {159, "ARROJAR_BOTELLA"}, {0, nullptr},     {5, nullptr},
        {2147483647, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        const char* n = BuscaTextoClave(c.id);
        if (c.nombre)
            EXPECT_STREQ(n, c.nombre);
        else
            EXPECT_EQ(n, nullptr);
    }
}

TEST_F(ComporUsuarioPrueba, OrdenesDeMochila) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    {
        Portador a("COMANDO"), b("ESPIA");
        Bicho objeto("OBJ"), ajeno("AJENO");
        objeto.pesoGramos = 500;
        RegistraBichos(mundo, {&a.bicho, &b.bicho, &objeto, &ajeno});
        auto u = Unidad("[ ]");
        ASSERT_EQ(a.bicho.SetComportamiento(u.get()), 0);
        ASSERT_EQ(a.bicho.AddContenido(&objeto), 0);
        EXPECT_EQ(u->peso, 500u);
        // Only what the character holds.
        EXPECT_EQ(u->DaObjeto(&ajeno, &b.bicho, -1, -1), 1);
        EXPECT_EQ(u->TiraObjeto(&ajeno), 1);
        EXPECT_EQ(u->DaObjeto(&objeto, nullptr, -1, -1), 1);
        ASSERT_EQ(u->DaObjeto(&objeto, &b.bicho, -1, -1), 0);
        EXPECT_EQ(a.bicho.contenido->FindEntrada(&objeto), nullptr);
        EXPECT_NE(b.bicho.contenido->FindEntrada(&objeto), nullptr);
        EXPECT_EQ(u->peso, 0u);
        EXPECT_EQ(u->TiraObjeto(&objeto), 1);
        a.bicho.compor = nullptr;
        u->QuitaBicho();
        VaciaBichos(mundo);
    }
    g_Mundo = anterior;
}

TEST_F(ComporUsuarioPrueba, PapelesQueNoSePuedenHacerCaenEnteros) {
    // No mission, no item macros: the bundle cannot come apart and must not be lost.
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    {
        Portador a("ESPIA");
        Bicho legajo("LEGAJO");
        DatosEspecificos datos;
        datos.palabras[0] = 0x1 | 0x4;
        legajo.tipo = TPB_DOCS_ZEZIDIV;
        legajo.datosTipo = &datos;
        RegistraBichos(mundo, {&a.bicho, &legajo});
        auto u = Unidad("[ ]");
        ASSERT_EQ(a.bicho.SetComportamiento(u.get()), 0);
        ASSERT_EQ(a.bicho.AddContenido(&legajo), 0);
        EXPECT_EQ(u->SueltaDocumentos(&legajo), 1);
        EXPECT_EQ(legajo.contenedor, &a.bicho) << "a refused split leaves the bundle held";
        EXPECT_EQ(u->TiraObjeto(&legajo), 0);
        EXPECT_EQ(legajo.contenedor, nullptr) << "dropped whole";
        EXPECT_EQ(datos.palabras[0], 0x5);
        datos.palabras[0] = 0;
        EXPECT_EQ(u->SueltaDocumentos(&legajo), 1) << "no kind, nothing to make";
        legajo.datosTipo = nullptr;
        a.bicho.compor = nullptr;
        u->QuitaBicho();
        VaciaBichos(mundo);
    }
    g_Mundo = anterior;
}

namespace {

// An action that refuses or takes the order it is started with.
class AccionArranque : public AccionUsuario {
public:
    void IniciaOrden(const Orden& o) override { activa = o.valor != 0; }
    bool IsActiva() override { return activa; }
    bool activa = false;
};

} // namespace

TEST_F(ComporUsuarioPrueba, AccionesArrancadasYCreadas) {
    auto u = Unidad("[ ]");
    Bicho b("COMANDO");
    ASSERT_EQ(u->SetBicho(&b), 0);
    auto* a = CreaObjeto<AccionArranque>();
    ASSERT_TRUE(u->AddAccion(a));
    Orden o;
    o.valor = 1;
    u->IniciaAccion(a, o);
    EXPECT_EQ(u->accionActual, a);
    // An action inactive right after its start never becomes current.
    o.valor = 0;
    u->IniciaAccion(a, o);
    EXPECT_EQ(u->accionActual, nullptr);

    AccionUsuario* creada = u->CreaAccionIndice(0);
    ASSERT_NE(creada, nullptr);
    EXPECT_STREQ(RegistroAU::GetNombreDe(creada), "AUAcuchillar");
    EXPECT_EQ(creada->bicho, &b);
    EXPECT_EQ(creada->compor, u.get());
    EXPECT_EQ(u->acciones.GetUltimo(), creada);
    EXPECT_EQ(u->CreaAccionIndice(RegistroAU::GetNumClases()), nullptr);
    u->QuitaAccion(a);
    EXPECT_EQ(u->acciones.GetNumElementos(), 1);

    // The parachute's end makes the character selectable again.
    b.flagsEstado |= 0x800000;
    b.flagsControl = 0;
    EXPECT_EQ(u->IniciaParacaidas(), 1);
    EXPECT_EQ(u->paracaidasActivo, 1);
    u->TerminaParacaidas();
    EXPECT_EQ(u->paracaidasActivo, 0);
    EXPECT_FALSE(b.flagsEstado & 0x800000);
    EXPECT_EQ(b.flagsControl & 0x11, 0x11u);
    u->QuitaBicho();
}

namespace {

// An action whose answers the test sets; it records the orders, messages and reasons it gets.
class AccionDoble : public AccionUsuario {
public:
    AccionDoble(int32_t c, bool interrumpible, bool cede = false, bool terminaAlMomento = true)
        : codigo(c), interrumpe(interrumpible), cedeCarrera(cede), terminaYa(terminaAlMomento) {}
    void IniciaOrden(const Orden& o) override {
        iniciadas.push_back(o.tipo);
        activa = true;
    }
    void IniciaPorMensaje(int32_t c, intptr_t) override {
        mensajes.push_back(c);
        activa = true;
    }
    void Terminar(int32_t razon) override {
        razones.push_back(razon);
        if (terminaYa) activa = false;
    }
    bool OnEvento(const Orden& o) override {
        eventos.push_back(o.tipo);
        return tomaEventos;
    }
    bool IsActiva() override { return activa; }
    bool IsInterrumpible() override { return interrumpe; }
    bool CedeACarrera() override { return cedeCarrera; }
    int32_t GetCodigo() override { return codigo; }

    int32_t codigo;
    bool interrumpe, cedeCarrera, terminaYa;
    bool activa = false;
    bool tomaEventos = false;
    std::vector<int32_t> iniciadas, mensajes, razones, eventos;
};

// An animation player that records what it is asked to start and plays it for one tick.
class ReproductorDoble : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        inicios.push_back(a);
        estado = TERMINADA;
        return estado;
    }
    std::vector<int32_t> inicios;
};

Orden OrdenDe(int32_t tipo, int32_t valor = 0) {
    Orden o;
    o.tipo = tipo;
    o.valor = valor;
    return o;
}

class OrdenesUsuarioPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
    }
    void TearDown() override {
        if (unidad) unidad->QuitaBicho();
        unidad.reset();
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // A unit on a character of that name, in state 2.
    ComporUsuario& Unidad(const char* nombre) {
        bicho = std::make_unique<Bicho>(nombre);
        bicho->vida = bicho->vidaMaxima = 100;
        unidad = std::make_unique<ComporUsuario>();
        EXPECT_EQ(unidad->Init(Nodo("[ ]")), 0);
        EXPECT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        return *unidad;
    }
    template <class... A> AccionDoble* Accion(A... args) {
        auto* a = CreaObjeto<AccionDoble>(args...);
        EXPECT_EQ(a->SetBicho(bicho.get(), unidad.get()), 0);
        EXPECT_TRUE(unidad->AddAccion(a));
        return a;
    }
    void Ordena(const Orden& o) { unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o)); }

    std::unique_ptr<Bicho> bicho;
    std::unique_ptr<ComporUsuario> unidad;
};

} // namespace

TEST(OrdenesUsuario, CadaCodigoDeLaTablaTieneSuClase) {
    // Codes every registered class answers; 24 is the one code with order types and no class.
    std::set<int32_t> codigos = {24};
    RegistroAU::InitIdentidades();
    for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
        AccionUsuario* a = RegistroAU::Create(RegistroAU::GetNombre(i));
        ASSERT_NE(a, nullptr);
        codigos.insert(a->GetCodigo());
        RegistroAU::Destruye(a);
    }
    int32_t conCodigo = 0;
    for (int32_t tipo = 0; tipo < kNumTiposOrden; tipo++) {
        const int32_t c = GetAccionDeOrden(tipo);
        if (c) conCodigo++;
        EXPECT_TRUE(c == 0 || codigos.count(c)) << "type " << tipo << " code " << c;
    }
    EXPECT_GT(conCodigo, 300);
    struct Caso {
        int32_t tipo, codigo;
    };
    const Caso casos[] = {{-1, 0},   {0, 0},    {1, 3},     {3, 42},   {17, 0},  {18, 0},     {20, 1},
                          {22, 1},   {23, 33},  {25, 33},   {26, 0},   {53, 0},  {62, 0},     {97, 22},
                          {102, 24}, {157, 0},  {190, 99},  {198, 0},  {286, 0}, {313, 90},   {342, 6},
                          {343, 22}, {346, 0},  {347, 100}, {350, 22}, {351, 0}, {100000, 0}, {78, 16},
                          {82, 16},  {274, 80}, {275, 80},  {276, 80}, {277, 81}};
    for (const Caso& c : casos) EXPECT_EQ(GetAccionDeOrden(c.tipo), c.codigo) << "type " << c.tipo;
}

TEST_F(OrdenesUsuarioPrueba, AccionNoInterrumpibleSoloGuardaElUltimoIrA) {
    ComporUsuario& u = Unidad("COMANDO");
    AccionDoble* ocupada = Accion(2, false);
    AccionDoble* andar = Accion(1, true);
    Accion(33, true);
    Ordena(OrdenDe(19));
    ASSERT_EQ(u.accionActual, ocupada);
    EXPECT_EQ(u.codigoUltimaOrden, 2);

    Orden primera = OrdenDe(20), segunda = OrdenDe(20);
    primera.SetFloat(0, 1.0f);
    segunda.SetFloat(0, 2.0f);
    Ordena(primera);
    Ordena(segunda);
    // Any other order is dropped.
    Ordena(OrdenDe(23));
    EXPECT_EQ(u.accionActual, ocupada);
    EXPECT_TRUE(ocupada->razones.empty());
    EXPECT_EQ(u.ordenPendiente.tipo, 20);
    EXPECT_EQ(u.ordenPendiente.GetFloat(0), 2.0f);
    EXPECT_TRUE(andar->iniciadas.empty());

    // The pending order runs once the action reports it is over.
    ocupada->activa = false;
    u.Update();
    EXPECT_EQ(u.accionActual, andar);
    EXPECT_EQ(andar->iniciadas, std::vector<int32_t>{20});
    EXPECT_EQ(u.ordenPendiente.tipo, 0);
}

TEST_F(OrdenesUsuarioPrueba, CarreraTerminaElCambioDePosturaYAndaEnSeguida) {
    ComporUsuario& u = Unidad("COMANDO");
    AccionDoble* postura = Accion(33, false, true);
    AccionDoble* andar = Accion(1, true);
    Ordena(OrdenDe(23));
    ASSERT_EQ(u.accionActual, postura);
    u.esperaMotor = 1;
    Ordena(OrdenDe(20, 1));
    EXPECT_EQ(postura->razones, std::vector<int32_t>{TERMINA_ORDEN_ALT});
    EXPECT_EQ(u.esperaMotor, 0);
    EXPECT_EQ(u.accionActual, andar);
    EXPECT_EQ(u.ordenPendiente.tipo, 0);
}

TEST_F(OrdenesUsuarioPrueba, AccionQueNoParaAlMomentoDejaLaOrdenPendiente) {
    ComporUsuario& u = Unidad("COMANDO");
    AccionDoble* lenta = Accion(2, true, false, false);
    AccionDoble* andar = Accion(1, true);
    Ordena(OrdenDe(19));
    // The same action's order goes to its event handler and, declined, changes nothing.
    Ordena(OrdenDe(19));
    EXPECT_EQ(lenta->eventos, std::vector<int32_t>{19});
    EXPECT_EQ(lenta->iniciadas.size(), 1u);
    EXPECT_TRUE(lenta->razones.empty());

    Ordena(OrdenDe(21));
    EXPECT_EQ(lenta->razones, std::vector<int32_t>{TERMINA_ORDEN});
    EXPECT_EQ(u.accionActual, lenta);
    EXPECT_EQ(u.ordenPendiente.tipo, 21);
    // An order the action takes stays with it; once it ends, the current action is dropped.
    lenta->tomaEventos = true;
    Ordena(OrdenDe(250));
    EXPECT_EQ(u.accionActual, lenta);
    lenta->activa = false;
    u.Update();
    EXPECT_EQ(andar->iniciadas, std::vector<int32_t>{21});
    EXPECT_EQ(u.accionActual, andar);
}

TEST_F(OrdenesUsuarioPrueba, PendientesSinAccionYPersonajesFueraDeCombate) {
    ComporUsuario& u = Unidad("COMANDO");
    AccionDoble* andar = Accion(1, true);
    // Type 26 has no action code: run from the pending slot it does nothing.
    u.SetOrdenPendiente(OrdenDe(26));
    u.FinAccion();
    EXPECT_EQ(u.accionActual, nullptr);
    EXPECT_EQ(u.ordenPendiente.tipo, 0);
    EXPECT_EQ(u.opcionModelo, 1);
    // A type whose code the unit has no action for only clears the last code.
    Ordena(OrdenDe(20));
    EXPECT_EQ(u.codigoUltimaOrden, 1);
    andar->activa = false;
    Ordena(OrdenDe(19));
    EXPECT_EQ(u.codigoUltimaOrden, 0);
    EXPECT_EQ(u.accionActual, nullptr);
    // Unconscious, tortured or tied characters ignore ordinary orders.
    for (auto [estado, cautivo] : {std::pair{0x20u, 0x0u}, {0x0u, 0x4u}, {0x0u, 0x20u}}) {
        bicho->flagsEstado = estado;
        bicho->flagsCautivo = cautivo;
        Ordena(OrdenDe(20));
        EXPECT_EQ(u.accionActual, nullptr);
    }
    // A null order does nothing.
    u.Mensaje(4, 0);
    EXPECT_EQ(u.accionActual, nullptr);
}

TEST_F(OrdenesUsuarioPrueba, ElPerroSoloRecibeImpactosDeTipo8) {
    ComporUsuario& u = Unidad("VAZIRI");
    for (int32_t tipo = 0; tipo < 25; tipo++) {
        PlantillaOrden p;
        p.Set(tipo);
        MensajeImpacto i;
        i.plantilla = &p;
        u.impactoEsteTick = 0;
        u.Mensaje(5, reinterpret_cast<intptr_t>(&i));
        EXPECT_EQ(u.impactoEsteTick, tipo == 8 ? 1 : 0) << "template kind " << tipo;
    }
    // Without a record nothing happens.
    u.impactoEsteTick = 0;
    u.Mensaje(5, 0);
    EXPECT_EQ(u.impactoEsteTick, 0);
}

TEST_F(OrdenesUsuarioPrueba, ControladorSoloSiEsUnBichoVivo) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    {
        ComporUsuario& u = Unidad("VAZIRI");
        Bicho dueno("COMANDO"), fuera("ESPIA");
        RegistraBichos(mundo, {bicho.get(), &dueno});
        for (int32_t codigo : {259, 130}) {
            u.controlador = nullptr;
            u.Mensaje(codigo, reinterpret_cast<intptr_t>(&fuera));
            u.Mensaje(codigo, 0);
            EXPECT_EQ(u.controlador, nullptr) << codigo;
            u.Mensaje(codigo, reinterpret_cast<intptr_t>(&dueno));
            EXPECT_EQ(u.controlador, &dueno) << codigo;
            EXPECT_TRUE(bicho->flagsExtra & 0x200000);
        }
        // A controller out of action is forgotten and the dog cannot be selected.
        dueno.flagsEstado |= 0x1;
        u.Update();
        EXPECT_EQ(u.controlador, nullptr);
        EXPECT_EQ(bicho->flagsControl & 0x11, 0u);
        VaciaBichos(mundo);
    }
    g_Mundo = anterior;
}

// Picked up (197) the dog takes its carrier for controller and is neither selectable nor drawn; put
// down (198) it is drawn and selectable again. Another character ignores both.
TEST_F(OrdenesUsuarioPrueba, PerroCogidoNoSeVeNiSeSelecciona) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    {
        ComporUsuario& u = Unidad("VAZIRI");
        Bicho dueno("RATERO");
        RegistraBichos(mundo, {bicho.get(), &dueno});
        bicho->flagsControl |= 0x11;
        u.Mensaje(197, reinterpret_cast<intptr_t>(&dueno));
        EXPECT_EQ(u.controlador, &dueno);
        EXPECT_EQ(bicho->flagsControl & 0x11, 0u);
        EXPECT_FALSE(bicho->visible);
        u.Mensaje(198, 0);
        EXPECT_EQ(bicho->flagsControl & 0x11, 0x11u);
        EXPECT_TRUE(bicho->visible);
        VaciaBichos(mundo);
    }
    {
        ComporUsuario& u = Unidad("RATERO");
        u.Mensaje(197, 0);
        EXPECT_TRUE(bicho->visible);
    }
    g_Mundo = anterior;
}

TEST_F(OrdenesUsuarioPrueba, EstadosDeLaUnidad) {
    ComporUsuario& u = Unidad("COMANDO");
    u.estado = 0;
    u.Update();
    EXPECT_EQ(u.estado, 2);
    // A script request without a launch is over at once, then normal control.
    u.Mensaje(94, 0);
    EXPECT_EQ(u.estado, 5);
    u.Update();
    EXPECT_EQ(u.estado, 2);
    // Distraction and questioning need their partner.
    u.SetEstado(3);
    u.SetEstado(4);
    EXPECT_EQ(u.estado, 2);
    Bicho soldado("SOLDADO");
    soldado.vida = 10;
    u.SetDistrayendo(&soldado);
    EXPECT_EQ(u.estado, 3);
    // An order does not end a distraction; a dead soldier does.
    Ordena(OrdenDe(0));
    EXPECT_EQ(u.estado, 3);
    soldado.vida = 0;
    u.Update();
    EXPECT_EQ(u.estado, 2);
    EXPECT_EQ(u.soldadoDistraido, nullptr);
    u.Mensaje(135, 0);
    bicho->vida = 5;
    u.Mensaje(135, 0);
    EXPECT_EQ(bicho->vida, 100);
}

// The first tick, which only starts the unit, already fills the interface record: without a
// backpack its object mask reads so.
TEST_F(OrdenesUsuarioPrueba, ElPrimerTickYaRellenaElRegistro) {
    ComporUsuario& u = Unidad("COMANDO");
    u.estado = 0;
    u.estadoInterfaz.p.mascaraObjetos = 0;
    u.Update();
    EXPECT_EQ(u.estado, 2);
    EXPECT_EQ(u.estadoInterfaz.p.mascaraObjetos, 0x100000u);
}

// Swimming overloaded with nothing else to do, the character starts diving from message 216;
// not on foot, not while an action runs.
TEST_F(OrdenesUsuarioPrueba, NadarSobrecargadoBucea) {
    ComporUsuario& u = Unidad("COMANDO");
    AccionDoble* bucear = Accion(18, true);
    AccionDoble* otra = Accion(30, true);
    bicho->flagsEstado |= 0x100000;
    bicho->tipoMotor = 1;
    u.Update();
    EXPECT_TRUE(bucear->mensajes.empty());
    bicho->tipoMotor = 5;
    u.accionActual = otra;
    otra->activa = true;
    u.Update();
    EXPECT_TRUE(bucear->mensajes.empty());
    otra->activa = false;
    u.accionActual = nullptr;
    bicho->flagsEstado &= ~0x100000u;
    u.Update();
    EXPECT_TRUE(bucear->mensajes.empty());
    bicho->flagsEstado |= 0x100000;
    u.Update();
    EXPECT_EQ(bucear->mensajes, (std::vector<int32_t>{216}));
    EXPECT_EQ(u.accionActual, bucear);
}

// The weapon in hand counts its reload down in normal control, distraction and questioning, not
// in a vehicle's state nor while a script runs.
TEST_F(OrdenesUsuarioPrueba, ElArmaEnManoAvanzaEnLosEstadosDeControl) {
    ComporUsuario& u = Unidad("COMANDO");
    ASSERT_NE(u.GetArmaEnMano(), nullptr);
    const struct {
        int32_t estado;
        int32_t recarga;
    } casos[] = {{1, 5}, {2, 4}, {3, 4}, {4, 4}, {5, 5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        u.estado = c.estado;
        u.GetArmaEnMano()->recarga = 5;
        u.Update();
        EXPECT_EQ(u.GetArmaEnMano()->recarga, c.recarga);
    }
}

TEST_F(OrdenesUsuarioPrueba, AnimacionDeEsperaPorPersonaje) {
    struct Caso {
        const char* nombre;
        int32_t intervalo;
        const char* animacion;
    };
    const Caso casos[] = {{"COMANDO", 573, "INQUIETO"}, {"RARUVU", 330, "INQUIETO_RARUVU"}};
    for (const Caso& c : casos) {
        ComporUsuario& u = Unidad(c.nombre);
        auto* r = new ReproductorDoble;
        u.SetReproductorAnim(r);
        ASSERT_EQ(u.intervaloInquieto, c.intervalo);
        std::vector<int32_t> ticks;
        const size_t antes = r->inicios.size();
        for (int32_t t = 1; t <= 3 * (c.intervalo + 1); t++) {
            u.Update();
            if (r->inicios.size() != antes + ticks.size()) ticks.push_back(t);
        }
        EXPECT_EQ(ticks, (std::vector<int32_t>{c.intervalo + 1, 2 * (c.intervalo + 1), 3 * (c.intervalo + 1)}))
            << c.nombre;
        for (int32_t id : r->inicios) EXPECT_EQ(id, FindIdAnimacion(c.animacion));
        // A running action holds the idle animation back.
        AccionDoble* a = Accion(1, true);
        Ordena(OrdenDe(20));
        ASSERT_EQ(u.accionActual, a);
        const size_t con = r->inicios.size();
        for (int32_t t = 0; t < 2 * (c.intervalo + 1); t++) u.Update();
        EXPECT_EQ(r->inicios.size(), con);
        unidad->QuitaBicho();
        unidad.reset();
    }
}

namespace {

// A movement manager that takes or refuses walks as told and reports the state it is given.
class GestorDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        if (o.tipo == GIRA_ANGULO) return 0;
        ordenes.push_back(o);
        if (o.tipo == CAMBIA_POSTURA) dado = EN_CURSO;
        return o.tipo == GO_POS ? respuesta : 0;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override {
        paradas++;
        dado = PARADO;
    }
    void AbortaOrden() override { abortos++; }
    std::vector<OrdenMovimiento> ordenes;
    int respuesta = 0;
    int32_t dado = PARADO;
    int32_t paradas = 0, abortos = 0;
};

// A pedestrian motor whose floor may forbid standing.
class MotorTecho : public Motor {
public:
    intptr_t PuedeEstadoBicho1(const ArgsMotor&) override { return puedeLevantarse; }
    void MoverEnDireccion(uint32_t r, float d, uint8_t c) override {
        rumbo = r, distancia = d, correr = c;
        pads++;
    }
    intptr_t puedeLevantarse = 1;
    uint32_t rumbo = 0;
    float distancia = 0;
    uint8_t correr = 0;
    int32_t pads = 0;
};

uint32_t IndiceAU(const char* nombre) {
    for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
        if (!std::strcmp(RegistroAU::GetNombre(i), nombre)) return i;
    return RegistroAU::GetNumClases();
}

Orden OrdenIrA(float x, PoligonoSuelo* pol, int32_t valor = 0) {
    Orden o = OrdenDe(20, valor);
    o.SetFloat(0, x);
    o.SetRef(12, pol);
    return o;
}

} // namespace

TEST_F(OrdenesUsuarioPrueba, AndarCorrerPararYPad) {
    ComporUsuario& u = Unidad("COMANDO");
    auto* g = new GestorDoble;
    u.SetGestorMovimiento(g);
    AccionUsuario* andar = u.CreaAccionIndice(IndiceAU("AUGoTo"));
    ASSERT_NE(andar, nullptr);
    EstadoLogico postura;
    bicho->estadoLogico = &postura;
    PoligonoSuelo suelo;
    suelo.flags = PoligonoSuelo::kTransitable;

    // Run ordered to a crouched character: it walks crouched.
    postura.actual = 5;
    Ordena(OrdenIrA(3, &suelo, 1));
    ASSERT_EQ(u.accionActual, andar);
    ASSERT_EQ(g->ordenes.size(), 1u);
    EXPECT_EQ(g->ordenes[0].corriendo, 0);
    EXPECT_EQ(g->ordenes[0].postura, 5);
    EXPECT_EQ(bicho->accionEnCurso, 1);
    EXPECT_EQ(andar->gestoRetrato, 2);
    // A new point that cannot be reached ends the walk with the refusal.
    Ordena(OrdenIrA(4, nullptr));
    EXPECT_FALSE(andar->IsActiva());
    EXPECT_EQ(andar->gestoRetrato, 5);
    EXPECT_EQ(bicho->accionEnCurso, 0);
    u.Update();
    EXPECT_EQ(u.accionActual, nullptr);
    // Standing, the run is kept; refused by the manager, the fresh walk never becomes current.
    postura.actual = 0;
    g->respuesta = 1;
    Ordena(OrdenIrA(5, &suelo, 1));
    EXPECT_EQ(g->ordenes.back().corriendo, 1);
    EXPECT_EQ(u.accionActual, nullptr);
    g->respuesta = 0;

    // Stop: in normal posture the walk waits for the manager; kneeling it ends at once.
    Ordena(OrdenIrA(6, &suelo));
    g->dado = GestorMovimiento::EN_CURSO;
    Ordena(OrdenDe(21));
    EXPECT_EQ(g->abortos, 1);
    u.Update();
    EXPECT_EQ(u.accionActual, andar);
    g->dado = GestorMovimiento::HECHO;
    u.Update();
    EXPECT_FALSE(andar->IsActiva());
    Ordena(OrdenIrA(6, &suelo));
    postura.actual = 5;
    Ordena(OrdenDe(21));
    EXPECT_FALSE(andar->IsActiva());
    // A stop order while idle is taken and does nothing.
    EXPECT_TRUE(andar->OnEvento(OrdenDe(21)));
    EXPECT_FALSE(andar->OnEvento(OrdenDe(23)));

    // Pad: the motor takes the direction and the run; the action ends on the second tick after
    // the order.
    MotorTecho motor;
    bicho->motor = &motor;
    u.Update();
    Orden pad = OrdenDe(22, 1);
    pad.SetPalabra(0, 0x4000);
    Ordena(pad);
    ASSERT_EQ(u.accionActual, andar);
    EXPECT_EQ(motor.pads, 1);
    EXPECT_EQ(motor.rumbo, 0x4000u);
    EXPECT_EQ(motor.correr, 1);
    EXPECT_FLOAT_EQ(motor.distancia, bicho->GetDistanciaAproximacion(true));
    bicho->motor = nullptr;
    u.Update();
    EXPECT_TRUE(andar->IsActiva());
    u.Update();
    EXPECT_FALSE(andar->IsActiva());
    bicho->estadoLogico = nullptr;
}

namespace {

// A motor that carries its owner through a transfer link.
class MotorEnlace : public Motor {
public:
    intptr_t UsarTransferPoligono(const ArgsMotor&) override {
        if (Bicho* b = GetBicho()) b->pos[0] = 900.0f;
        usos++;
        return 1;
    }
    int32_t usos = 0;
};

// The main camera's angles as the game screen gives them.
struct ServiciosCamara : ServiciosPartida {
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    bool GetAngulosCamara(uint32_t& inclinacion, uint32_t& giro) override {
        inclinacion = 0x100, giro = 0x12345678;
        return true;
    }
};

struct EnfoqueVisto {
    Bicho* bicho = nullptr;
    float x = 0;
    uint32_t angulo = 0;
    int32_t veces = 0;
} g_EnfoqueVisto;

void AnotaEnfoque(Bicho* b, const float* pos, uint32_t angulo) {
    g_EnfoqueVisto.bicho = b;
    g_EnfoqueVisto.x = pos[0];
    g_EnfoqueVisto.angulo = angulo;
    g_EnfoqueVisto.veces++;
}

} // namespace

// A walk that ends on a polygon with a transfer link goes through it and the view is refocused
// from where the character stood, with the main camera's turn, in the same tick.
TEST_F(OrdenesUsuarioPrueba, AndarHastaUnEnlaceEnfocaLaVista) {
    ComporUsuario& u = Unidad("COMANDO");
    auto* g = new GestorDoble;
    u.SetGestorMovimiento(g);
    AccionUsuario* andar = u.CreaAccionIndice(IndiceAU("AUGoTo"));
    ASSERT_NE(andar, nullptr);
    MotorEnlace motor;
    ASSERT_EQ(motor.SetBicho(bicho.get()), 0);
    bicho->motor = &motor;
    ServiciosCamara servicios;
    ServiciosPartida* anteriores = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    SetEnfoqueTransfer(AnotaEnfoque);
    g_EnfoqueVisto = {};
    PoligonoSuelo suelo, enlace;
    suelo.flags = enlace.flags = PoligonoSuelo::kTransitable;
    enlace.flags |= 0x800000;
    for (PoligonoSuelo* fin : {&suelo, &enlace}) {
        SCOPED_TRACE(fin == &enlace ? "enlace" : "suelo");
        bicho->pos[0] = 10.0f;
        g->dado = GestorMovimiento::EN_CURSO;
        Ordena(OrdenIrA(3, &suelo));
        ASSERT_EQ(u.accionActual, andar);
        bicho->poligono = fin;
        g->dado = GestorMovimiento::HECHO;
        u.Update();
        EXPECT_FALSE(andar->IsActiva());
    }
    EXPECT_EQ(motor.usos, 1);
    ASSERT_EQ(g_EnfoqueVisto.veces, 1);
    EXPECT_EQ(g_EnfoqueVisto.bicho, bicho.get());
    EXPECT_FLOAT_EQ(g_EnfoqueVisto.x, 10.0f);
    EXPECT_EQ(g_EnfoqueVisto.angulo, 0x12345678u);
    EXPECT_FLOAT_EQ(bicho->pos[0], 900.0f);
    SetEnfoqueTransfer(nullptr);
    SetServiciosPartida(anteriores);
    bicho->motor = nullptr;
    bicho->poligono = nullptr;
}

TEST_F(OrdenesUsuarioPrueba, AgacharseYLevantarse) {
    ComporUsuario& u = Unidad("COMANDO");
    auto* g = new GestorDoble;
    u.SetGestorMovimiento(g);
    auto* cambio = static_cast<AUCambiarPostura*>(u.CreaAccionIndice(IndiceAU("AUCambiarPostura")));
    ASSERT_NE(cambio, nullptr);
    EstadoLogico postura;
    bicho->estadoLogico = &postura;
    MotorTecho motor;
    bicho->motor = &motor;

    // Toggle on a standing character crouches it through the manager.
    Ordena(OrdenDe(25));
    ASSERT_EQ(u.accionActual, cambio);
    EXPECT_TRUE(bicho->flagsEstado & 0x80);
    EXPECT_EQ(cambio->destino, 5);
    ASSERT_EQ(g->ordenes.size(), 1u);
    EXPECT_EQ(g->ordenes[0].postura, 5);
    // A second order while the change runs is swallowed.
    Ordena(OrdenDe(24));
    EXPECT_EQ(g->ordenes.size(), 1u);
    g->dado = GestorMovimiento::HECHO;
    postura.actual = 5;
    u.Update();
    EXPECT_FALSE(cambio->IsActiva());
    EXPECT_EQ(u.accionActual, nullptr);

    // Under a low ceiling standing changes nothing and the crouch bit stays.
    bicho->tipoMotor = 11;
    motor.puedeLevantarse = 0;
    Ordena(OrdenDe(25));
    EXPECT_TRUE(bicho->flagsEstado & 0x80);
    EXPECT_EQ(g->ordenes.size(), 1u);
    motor.puedeLevantarse = 1;
    Ordena(OrdenDe(25));
    EXPECT_FALSE(bicho->flagsEstado & 0x80);
    EXPECT_EQ(g->ordenes.back().postura, 0);
    // Ended from outside while the manager runs: the posture is applied at once.
    g->dado = GestorMovimiento::EN_CURSO;
    const int32_t paradas = g->paradas;
    cambio->Terminar(TERMINA_ORDEN);
    EXPECT_EQ(g->paradas, paradas + 1);
    EXPECT_FALSE(cambio->IsActiva());
    // Already crouched: the bit and the target change, no order starts.
    postura.actual = 5;
    g->dado = GestorMovimiento::PARADO;
    const size_t ordenes = g->ordenes.size();
    Ordena(OrdenDe(23));
    EXPECT_TRUE(bicho->flagsEstado & 0x80);
    EXPECT_EQ(g->ordenes.size(), ordenes);
    EXPECT_EQ(u.accionActual, nullptr);
    // The interface record always carries the posture mode bit.
    EstadoInterfazUnidad e;
    cambio->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsModos & 0x200000);
    bicho->motor = nullptr;
    bicho->estadoLogico = nullptr;
}

TEST_F(OrdenesUsuarioPrueba, ColocarLiberaYTerminaLoQueNoSigue) {
    ComporUsuario& u = Unidad("COMANDO");
    AccionDoble* fija = Accion(2, false);
    AccionDoble* libre = Accion(1, true);
    // A non-interruptible action that would not survive the move drops the order.
    Ordena(OrdenDe(19));
    u.SetOrdenPendiente(OrdenDe(20));
    bicho->flagsCautivo = 0x4 | 0x20;
    bicho->flagsEstado = 0x800000;
    Orden colocar = OrdenDe(26);
    Ordena(colocar);
    EXPECT_EQ(bicho->flagsCautivo, 0x24u);
    EXPECT_TRUE(fija->razones.empty());
    // An interruptible one ends with reason 2, the pending order goes, the captive is freed.
    bicho->flagsCautivo = 0;
    fija->activa = false;
    Ordena(OrdenDe(20));
    ASSERT_EQ(u.accionActual, libre);
    u.SetOrdenPendiente(OrdenDe(20));
    bicho->flagsCautivo = 0x4 | 0x20;
    bicho->flagsVisibilidad = 0;
    Ordena(colocar);
    EXPECT_EQ(libre->razones, std::vector<int32_t>{TERMINA_TELEPORTE});
    EXPECT_EQ(u.accionActual, nullptr);
    EXPECT_EQ(u.ordenPendiente.tipo, 0);
    EXPECT_EQ(bicho->flagsCautivo, 0u);
    EXPECT_FALSE(bicho->flagsEstado & 0x800000);
    EXPECT_TRUE(bicho->flagsVisibilidad & 0x2);
    // Loss of grip with no climbing state and no action that takes it does nothing.
    u.Mensaje(177, 0);
    EXPECT_EQ(u.accionActual, nullptr);
}

TEST(OrdenesUsuario, NombreDeCadaCodigo) {
    RegistroAU::InitIdentidades();
    for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++) {
        AccionUsuario* a = RegistroAU::Create(RegistroAU::GetNombre(i));
        ASSERT_NE(a, nullptr);
        const char* nombre = GetNombreAccion(a->GetCodigo());
        ASSERT_NE(nombre, nullptr);
        EXPECT_STREQ(nombre, RegistroAU::GetNombre(i));
        RegistroAU::Destruye(a);
    }
    // Codes no registered class carries name nothing the registry can make.
    for (int32_t codigo : {7, 19, 24, 95}) {
        ASSERT_NE(GetNombreAccion(codigo), nullptr);
        EXPECT_EQ(RegistroAU::Create(GetNombreAccion(codigo)), nullptr) << codigo;
    }
    EXPECT_STREQ(GetNombreAccion(0), "");
    EXPECT_EQ(GetNombreAccion(-1), nullptr);
    EXPECT_EQ(GetNombreAccion(101), nullptr);
}

TEST(EstadoInterfazUnidad, FormaGuardada) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    {
        Bicho pegado("COMANDO"), perro("VAZIRI"), bomba("BOMBA_1"), soldado("SOLDADO");
        RegistraBichos(mundo, {&pegado, &perro, &bomba, &soldado});
        EstadoInterfazUnidad e;
        e.pegadoA = &pegado;
        e.duenoPerro = &perro;
        e.soldadoDistraido = &soldado;
        e.objetivo = &soldado;
        e.p.barraAire = 0.5f;
        e.p.flagsMarca = 0x40;
        e.p.rangoTraje = 3;
        e.posTrampa.x = 7;
        e.bombasPuestas.Add(&bomba);
        e.actuables.Add(&pegado);
        e.actuables.Add(&perro);
        e.gestoRetrato = 5;
        StreamGrabacionEscritura w(16, 16);
        ASSERT_EQ(e.Serializa(1, &w), 0);
        const std::vector<uint8_t> bytes = BytesEscritos(w);

        EstadoInterfazUnidad leido;
        auto r = Lector(bytes);
        ASSERT_EQ(leido.Serializa(0, r.get()), 0);
        EXPECT_EQ(leido.pegadoA, &pegado);
        EXPECT_EQ(leido.duenoPerro, &perro);
        EXPECT_EQ(leido.soldadoDistraido, &soldado);
        // The address word is not kept.
        EXPECT_EQ(leido.objetivo, nullptr);
        EXPECT_EQ(leido.p.barraAire, 0.5f);
        EXPECT_EQ(leido.p.rangoTraje, 3);
        EXPECT_EQ(leido.posTrampa.x, 7.0f);
        EXPECT_EQ(leido.bombasPuestas.Get(0), &bomba);
        EXPECT_EQ(leido.actuables.GetNum(), 2);
        EXPECT_EQ(leido.gestoRetrato, 5);
        StreamGrabacionEscritura otra(16, 16);
        ASSERT_EQ(leido.Serializa(1, &otra), 0);
        EXPECT_EQ(BytesEscritos(otra), bytes);

        // A short stream, and a list count beyond the list, fail.
        std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 1);
        auto rc = Lector(corto);
        EstadoInterfazUnidad c;
        EXPECT_EQ(c.Serializa(0, rc.get()), 1);
        EstadoInterfazUnidad lleno;
        lleno.bombasPuestas.Add(&bomba);
        StreamGrabacionEscritura w2(16, 16);
        ASSERT_EQ(lleno.Serializa(1, &w2), 0);
        std::vector<uint8_t> malo = BytesEscritos(w2);
        // Find the first list count (1) by saving the same record with an empty list.
        EstadoInterfazUnidad vacio;
        StreamGrabacionEscritura w3(16, 16);
        ASSERT_EQ(vacio.Serializa(1, &w3), 0);
        const std::vector<uint8_t> base = BytesEscritos(w3);
        size_t i = 0;
        while (i < base.size() && base[i] == malo[i]) i++;
        ASSERT_LT(i + 4, malo.size());
        malo[i] = 6;
        auto rm = Lector(malo);
        EstadoInterfazUnidad m;
        EXPECT_EQ(m.Serializa(0, rm.get()), 1);
        VaciaBichos(mundo);
    }
    g_Mundo = anterior;
}
