// The player unit's backpack orders on items made from the builder's macros, and the healing
// orders that spend a carried object's charges.
#include "comun/MacrosObjetosPrueba.h"
#include "comun/ParametrosPrueba.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "utils/DocumentoMsb.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CreacionObjetos.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A character with contents and a backpack grid.
struct PortadorMochila {
    explicit PortadorMochila(const char* nombre) : bicho(nombre) {
        bicho.contenido = new ContenidoBicho;
        bicho.contenido->Init(&bicho);
        bicho.cuadricula = new CuadriculaMochila;
        bicho.cuadricula->Init(&bicho, 8, 6, 0);
        bicho.vida = 10, bicho.vidaMaxima = 100;
    }
    ~PortadorMochila() {
        delete bicho.cuadricula;
        bicho.cuadricula = nullptr;
        delete bicho.contenido;
        bicho.contenido = nullptr;
    }
    bool Lleva(const Bicho* o) const { return bicho.contenido->FindEntrada(o) != nullptr; }
    Bicho bicho;
};

class MochilaUsuario : public PruebaMacrosObjetos {
protected:
    void SetUp() override {
        PruebaMacrosObjetos::SetUp();
        OlvidaLimitesInventario();
        // The parameters are read through the item macros' file manager.
        const char* limites = "( MAXBOTIQUINESFUSIONABLES INT 5 )";
        ASSERT_TRUE(
            EscribeFichero(dir / "DATA/PARGLOBAL.DAT", std::string("[ .DATOS_POR_NOMBRE ( ") + limites + " ) ]"));
        ASSERT_TRUE(parametros.Escribe(limites));
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        dificultad = GetEstadoPartida().dificultad;
        GetEstadoPartida().dificultad = 1;
        DocumentoMsb* d = parser.ParseTexto("[ ]", nullptr);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(unidad.Init(d->GetRaiz()), 0);
        parser.FreeDocumento(d);
        ASSERT_EQ(a.bicho.SetComportamiento(&unidad), 0);
        unidad.estado = 2;
    }
    void TearDown() override {
        a.bicho.compor = nullptr;
        unidad.QuitaBicho();
        // The world frees what it made; the carriers are the test's.
        for (PortadorMochila* p : {&a, &b})
            while (Bicho* o = p->bicho.contenido->GetNum() ? p->bicho.contenido->GetPrimero() : nullptr)
                p->bicho.RemoveContenido(o);
        GetEstadoPartida().dificultad = dificultad;
        PathTool::LiberaTabla();
        PruebaMacrosObjetos::TearDown();
    }
    void Ordena(const Orden& o) { unidad.Mensaje(4, reinterpret_cast<intptr_t>(&o)); }
    static Orden OrdenDe(int32_t tipo, std::initializer_list<void*> refs,
                         std::initializer_list<int32_t> palabras = {}) {
        Orden o;
        o.tipo = tipo;
        int32_t i = 0;
        for (void* r : refs) o.SetRef(4 * i++, r);
        for (int32_t p : palabras) o.SetPalabra(4 * i++, p);
        return o;
    }
    static int32_t& W(Bicho* o, int i) { return o->datosTipo->palabras[i]; }
    bool PorBorrar(const Bicho* o) { return mundo.bichosABorrar.Contiene(const_cast<Bicho*>(o)); }

    PortadorMochila a{"COMANDO"}, b{"ESPIA"};
    ComporUsuario unidad;
    ParametrosPrueba parametros;
    int32_t dificultad = 0;
};

} // namespace

// One unit off a stack goes to the ground (56), into the backpack (58) or to the other container
// (60); a stack of one gives nothing and keeps its object.
TEST_F(MochilaUsuario, SepararUnaUnidadSegunLaOrden) {
    struct Caso {
        int32_t tipo;
        int32_t cantidad;
        bool separa;
    } casos[] = {{56, 3, true}, {58, 3, true}, {60, 3, true}, {56, 1, false}, {58, 1, false}, {60, 1, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo * 10 + c.cantidad);
        Bicho* pila = CreaGranada(true);
        ASSERT_NE(pila, nullptr);
        W(pila, 0) = c.cantidad;
        ASSERT_EQ(a.bicho.AddContenido(pila), 0);
        const int32_t antesA = a.bicho.contenido->GetNum();
        const int32_t antesB = b.bicho.contenido->GetNum();
        if (c.tipo == 56) {
            Ordena(OrdenDe(56, {&a.bicho, pila}));
        } else if (c.tipo == 58) {
            ColocacionMochila* colocacion = a.bicho.cuadricula->FindItem(pila);
            ASSERT_NE(colocacion, nullptr);
            Ordena(OrdenDe(58, {colocacion}, {5, 4}));
        } else {
            Ordena(OrdenDe(60, {&b.bicho, &a.bicho, pila}, {0, 0}));
        }
        EXPECT_TRUE(a.Lleva(pila));
        EXPECT_EQ(W(pila, 0), c.separa ? c.cantidad - 1 : c.cantidad);
        const int32_t masA = a.bicho.contenido->GetNum() - antesA;
        const int32_t masB = b.bicho.contenido->GetNum() - antesB;
        EXPECT_EQ(masA, c.separa && c.tipo == 58 ? 1 : 0);
        EXPECT_EQ(masB, c.separa && c.tipo == 60 ? 1 : 0);
        if (c.separa && c.tipo == 58) {
            Bicho* nueva = a.bicho.FindContenidoIgual(pila);
            ASSERT_NE(nueva, nullptr);
            const ColocacionMochila* donde = a.bicho.cuadricula->FindItem(nueva);
            ASSERT_NE(donde, nullptr);
            EXPECT_EQ(donde->x, 5);
            EXPECT_EQ(donde->y, 4);
        }
        a.bicho.RemoveContenido(pila);
    }
}

// A weapon's magazine and a uniform's rags come out; anything else gives nothing.
TEST_F(MochilaUsuario, SacarCargadorDeUnArma) {
    Bicho* arma = CreaArmaNombre(1, false);
    ASSERT_NE(arma, nullptr);
    W(arma, 1) = 20;
    ASSERT_EQ(a.bicho.AddContenido(arma), 0);
    Ordena(OrdenDe(61, {&b.bicho, &a.bicho, arma}, {0, 0}));
    Bicho* cargador = b.bicho.FindContenidoTipo(TPB_CARGADOR);
    ASSERT_NE(cargador, nullptr);
    EXPECT_EQ(W(cargador, 0) + W(arma, 1), 20);
    EXPECT_GT(W(cargador, 0), 0);
    // Into the own backpack, then to the ground: the weapon runs dry and gives no more.
    Ordena(OrdenDe(59, {a.bicho.cuadricula->FindItem(arma)}, {0, 5}));
    Bicho* propio = a.bicho.FindContenidoTipo(TPB_CARGADOR);
    ASSERT_NE(propio, nullptr);
    W(arma, 1) = 0;
    const int32_t antes = a.bicho.contenido->GetNum();
    Ordena(OrdenDe(57, {&a.bicho, arma}));
    EXPECT_EQ(a.bicho.contenido->GetNum(), antes);
    EXPECT_EQ(unidad.SacaCargador(propio), nullptr);
}

// Moving onto an equal object stacks the two and the world disposes of the one absorbed; moving
// to a free cell only moves it.
TEST_F(MochilaUsuario, ColocarSobreUnIgualApila) {
    Bicho* uno = CreaBotiquin();
    Bicho* dos = CreaBotiquin();
    ASSERT_TRUE(uno && dos);
    W(dos, 0) = 2;
    ASSERT_EQ(a.bicho.AddContenido(uno, -1, 0, 0), 0);
    ASSERT_EQ(a.bicho.AddContenido(dos, -1, 3, 3), 0);
    Ordena(OrdenDe(54, {&a.bicho, uno}, {6, 1}));
    ASSERT_TRUE(a.Lleva(uno));
    EXPECT_EQ(a.bicho.cuadricula->FindItem(uno)->x, 6);
    EXPECT_EQ(W(uno, 0) + W(dos, 0), 3);
    ASSERT_TRUE(PuedeJuntarObjetos(dos, uno));
    ASSERT_EQ(a.bicho.FindContenidoIgual(uno), dos);
    ASSERT_NE(a.bicho.cuadricula->GetColocacionEnExcepto(3, 3, uno, nullptr), nullptr);
    Ordena(OrdenDe(54, {&a.bicho, uno}, {3, 3}));
    EXPECT_FALSE(a.Lleva(uno));
    EXPECT_TRUE(PorBorrar(uno));
    EXPECT_EQ(W(dos, 0), 3);
    EXPECT_FALSE(PorBorrar(dos));
}

// Handing and dropping: only what the character holds, and not while tied.
TEST_F(MochilaUsuario, DarYSoltarSoloLoPropio) {
    Bicho* kit = CreaBotiquin();
    Bicho* ajeno = CreaBotiquin();
    ASSERT_TRUE(kit && ajeno);
    ASSERT_EQ(a.bicho.AddContenido(kit), 0);
    ASSERT_EQ(b.bicho.AddContenido(ajeno), 0);
    Ordena(OrdenDe(53, {&a.bicho, &b.bicho, ajeno}, {0, 0}));
    EXPECT_TRUE(b.Lleva(ajeno));
    a.bicho.flagsCautivo |= 0x20;
    Ordena(OrdenDe(53, {&b.bicho, &a.bicho, kit}, {0, 0}));
    EXPECT_TRUE(a.Lleva(kit));
    a.bicho.flagsCautivo = 0;
    Ordena(OrdenDe(53, {&b.bicho, &a.bicho, kit}, {2, 0}));
    EXPECT_TRUE(b.Lleva(kit));
    EXPECT_FALSE(a.Lleva(kit));
}

// Order 53 given to the taker brings the item out of a near holder that is no squad member and has
// no player unit (the soldier robbed): not from one out of reach, nor from a squad member.
TEST_F(MochilaUsuario, TomarDeUnAjenoCercano) {
    PortadorMochila soldado{"SOLDADO_ROBADO"};
    soldado.bicho.bando = soldado.bicho.bandoOriginal = BANDO_ALEMAN;
    Bicho* kit = CreaBotiquin();
    ASSERT_TRUE(kit);
    ASSERT_EQ(soldado.bicho.AddContenido(kit), 0);
    struct Caso {
        float x;
        bool toma;
    };
    const Caso casos[] = {{71.0f, false}, {25.0f, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        soldado.bicho.pos[0] = c.x;
        Ordena(OrdenDe(53, {&a.bicho, &soldado.bicho, kit}, {1, 0}));
        EXPECT_EQ(a.Lleva(kit), c.toma);
        EXPECT_EQ(soldado.Lleva(kit), !c.toma);
    }
    ASSERT_NE(a.bicho.cuadricula->GetColocacionEn(1, 0), nullptr);
    EXPECT_EQ(a.bicho.cuadricula->GetColocacionEn(1, 0)->objeto, kit);
    while (Bicho* o = soldado.bicho.contenido->GetNum() ? soldado.bicho.contenido->GetPrimero() : nullptr)
        soldado.bicho.RemoveContenido(o);
}

// The medikit heals the large portion and spends a dose; the last dose takes it out of the backpack
// and the world disposes of it. The food can heals the small portion; 287 finds it alone.
TEST_F(MochilaUsuario, CurarseGastaLasCargas) {
    GetEstadoPartida().dificultad = 1;
    a.bicho.vida = 10, a.bicho.vidaMaxima = 100;
    Bicho* kit = CreaBotiquin();
    ASSERT_NE(kit, nullptr);
    W(kit, 0) = 2;
    ASSERT_EQ(a.bicho.AddContenido(kit), 0);
    Ordena(OrdenDe(157, {kit}));
    EXPECT_EQ(a.bicho.vida, 60);
    EXPECT_EQ(W(kit, 0), 1);
    EXPECT_TRUE(a.Lleva(kit));
    Ordena(OrdenDe(157, {kit}));
    EXPECT_EQ(a.bicho.vida, 100);
    EXPECT_FALSE(a.Lleva(kit));
    EXPECT_EQ(kit->visibleDeseado, 0);
    EXPECT_TRUE(PorBorrar(kit));

    a.bicho.vida = 10;
    // The can has no behaviour of its own: its count is given here.
    Bicho* lata = CreaLataComida();
    ASSERT_NE(lata, nullptr);
    DatosEspecificos datosLata;
    lata->tipo = TPB_LATA_COMIDA;
    lata->datosTipo = &datosLata;
    W(lata, 0) = 2;
    ASSERT_EQ(a.bicho.AddContenido(lata), 0);
    Ordena(OrdenDe(286, {lata}));
    EXPECT_EQ(a.bicho.vida, 35);
    EXPECT_EQ(W(lata, 0), 1);
    Ordena(OrdenDe(287, {}));
    EXPECT_EQ(a.bicho.vida, 60);
    EXPECT_FALSE(a.Lleva(lata));
    EXPECT_TRUE(PorBorrar(lata));
    // Nothing to eat: nothing happens.
    Ordena(OrdenDe(287, {}));
    EXPECT_EQ(a.bicho.vida, 60);
    lata->datosTipo = nullptr;
}

// Turning a uniform stack takes the flags and look of a template of the new first type; the world
// disposes of the template.
TEST_F(MochilaUsuario, GirarUnUniformeTomaElAspectoDeSuTipo) {
    Bicho* pila = CreaTraje(0);
    ASSERT_NE(pila, nullptr);
    auto* d = dynamic_cast<DatosTraje*>(pila->datosTipo);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->AddUniforme(22));
    d->Unidades() = 2;
    d->Aspecto() = 7;
    d->EsDeNieve() = d->EsJapones() = 1;
    ASSERT_EQ(a.bicho.AddContenido(pila), 0);
    mundo.AplicaColas();
    ASSERT_EQ(mundo.bichosABorrar.GetNumElementos(), 0);
    Ordena(OrdenDe(62, {pila}));
    EXPECT_EQ(d->GetUniforme(), 22);
    EXPECT_EQ(d->Aspecto(), 0);
    EXPECT_EQ(d->EsDeNieve(), 0);
    EXPECT_EQ(d->EsJapones(), 0);
    ASSERT_EQ(mundo.bichosABorrar.GetNumElementos(), 1);
    EXPECT_NE(mundo.bichosABorrar.GetPrimero(), pila);
}

namespace {

// Counts the inventory window's "order carried out" reports.
struct ServiciosMochilaUsuario : ServiciosPartida {
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void TerminaOrdenInventario() override { ++terminadas; }
    int32_t terminadas = 0;
};

} // namespace

// Every backpack order of the local player reports itself done, so the inventory window unlocks;
// another player's order does not.
TEST_F(MochilaUsuario, LasOrdenesDeMochilaAvisanALaVentanaDelInventario) {
    ServiciosMochilaUsuario servicios;
    ServiciosPartida* anteriores = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    Bicho* pila = CreaGranada(true);
    ASSERT_NE(pila, nullptr);
    W(pila, 0) = 1;
    ASSERT_EQ(a.bicho.AddContenido(pila), 0);
    Ordena(OrdenDe(54, {&a.bicho, pila}, {2, 1}));
    EXPECT_EQ(servicios.terminadas, 1);
    // Nothing to eat still ends the use.
    Ordena(OrdenDe(287, {}));
    EXPECT_EQ(servicios.terminadas, 2);
    Orden ajena = OrdenDe(54, {&a.bicho, pila}, {3, 1});
    ajena.jugador = GetEstadoPartida().jugadorLocal + 1;
    Ordena(ajena);
    EXPECT_EQ(servicios.terminadas, 2);
    SetServiciosPartida(anteriores);
}
