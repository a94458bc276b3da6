// The player unit: its description, attachment, weight, interface record refresh, the user-action
// base's hit mark and gestures, and the services' movement and healing rules.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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
    };
    for (const Caso& c : {Caso{"COMANDO", 573}, Caso{"RARUVU", 330}}) {
        SCOPED_TRACE(c.nombre);
        auto u = Unidad("[ ]");
        Bicho b(c.nombre);
        ASSERT_EQ(u->SetBicho(&b), 0);
        EXPECT_EQ(u->intervaloInquieto, c.intervalo);
        EXPECT_EQ(b.interfaz, &u->estadoInterfaz);
        EXPECT_EQ(b.flagsControl & 0x11, 0x11u);
        EXPECT_TRUE(b.flagsVisibilidad & 0x2);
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
    Bicho pistola("PISTOLA"), metralleta("METRALLETA");
    pistola.tipo = 11;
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
    RegistroImpacto i = Impacto(leve);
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
    i = Impacto(mortal);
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
