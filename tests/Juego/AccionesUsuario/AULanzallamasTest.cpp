// The flamethrower: a fire order while idle draws then fires, the minimum burn after a stop, the
// fuel, the holster of a walk order, the flame's description from any owner name and the saved
// block.
#include "comun/MacrosObjetosPrueba.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AULanzallamas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporLlama.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/DocumentoMsb.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class GestorLlamas : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento&) override { return 0; }
    int32_t GetEstado() const override { return HECHO; }
};

class ReproductorLlamas : public ReproductorAnim {
public:
    int32_t Start(int32_t a) override {
        empezadas.push_back(a);
        return estado = REPRODUCIENDO;
    }
    void Stop() override { estado = PARADA; }
    std::vector<int32_t> empezadas;
};

class AULanzallamasPrueba : public PruebaMacrosObjetos {
protected:
    void SetUp() override {
        PruebaMacrosObjetos::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        tabla = CargaFuenteSector("V 0 0\nV 300 0\nV 0 300\nV 300 300\n"
                                  "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        suelo = tabla->GetSector(0)->GetPoligono(0);
        bicho = new Bicho("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->pos[0] = bicho->pos[1] = 100;
        bicho->poligono = suelo;
        item = new Bicho("LANZALLAMAS1");
        item->tipo = TPB_LANZALLAMAS;
        datos.palabras[0] = datos.palabras[1] = 100;
        datos.palabras[2] = std::bit_cast<int32_t>(60.0f);
        datos.palabras[3] = std::bit_cast<int32_t>(150.0f);
        datos.palabras[4] = std::bit_cast<int32_t>(40.0f);
        item->datosTipo = &datos;
        RegistraBichos(mundo, {bicho, item});
        bicho->contenido = new ContenidoBicho;
        ASSERT_EQ(bicho->contenido->Init(bicho), 0);
        ASSERT_EQ(bicho->contenido->Add(item), 0);
        unidad = std::make_unique<ComporUsuario>();
        documento = parser.ParseTexto("[ ]", nullptr);
        ASSERT_NE(documento, nullptr);
        ASSERT_EQ(unidad->Init(documento->GetRaiz()), 0);
        ASSERT_EQ(unidad->SetBicho(bicho), 0);
        unidad->estado = 2;
        unidad->SetGestorMovimiento(new GestorLlamas);
        anim = new ReproductorLlamas;
        anim->Init();
        anim->SetBicho(bicho);
        unidad->SetReproductorAnim(anim);
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AULanzallamas"))
                accion = static_cast<AULanzallamas*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
    }
    void TearDown() override {
        GetEstadoPartida().invulnerable = false;
        unidad->QuitaBicho();
        unidad.reset();
        item->datosTipo = nullptr;
        delete bicho->contenido;
        bicho->contenido = nullptr;
        if (documento) parser.FreeDocumento(documento);
        mundo.tablaSectores = nullptr;
        PathTool::LiberaTabla();
        PruebaMacrosObjetos::TearDown();
    }
    void Ordena(int32_t tipo) {
        Orden o;
        o.tipo = tipo;
        o.SetFloat(0, 200);
        o.SetFloat(4, 100);
        o.SetRef(12, suelo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    void Tick() { unidad->Update(); }
    // Fires from idle: the draw, its end, and the flame lit on that tick.
    void Enciende() {
        Ordena(AULanzallamas::V_DISPARA_LANZALLAMAS);
        anim->estado = ReproductorAnim::TERMINADA;
        Tick();
        anim->estado = ReproductorAnim::REPRODUCIENDO;
    }
    bool EnListaLlama() const { return accion->llama && (accion->llama->listasMundo & AULanzallamas::kListaLlama); }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Bicho* bicho = nullptr;
    Bicho* item = nullptr;
    DatosEspecificos datos;
    DocumentoMsb* documento = nullptr;
    std::unique_ptr<ComporUsuario> unidad;
    ReproductorLlamas* anim = nullptr;
    AULanzallamas* accion = nullptr;
};

} // namespace

// A fire order while idle draws; when the draw ends the flame is lit: an entity named after the
// owner with the flame behaviour that knows him, placed at him and listed.
TEST_F(AULanzallamasPrueba, FuegoEnReposoDesenfundaYLuegoDispara) {
    Ordena(AULanzallamas::V_DISPARA_LANZALLAMAS);
    ASSERT_EQ(accion->estado, AULanzallamas::DESENFUNDANDO);
    EXPECT_EQ(accion->disparoPendiente, 1);
    EXPECT_EQ(accion->ardiendo, 0);
    Tick();
    EXPECT_EQ(accion->ardiendo, 0);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    EXPECT_EQ(accion->estado, AULanzallamas::PREPARADO);
    ASSERT_EQ(accion->ardiendo, 1);
    ASSERT_NE(accion->llama, nullptr);
    EXPECT_STREQ(accion->llama->GetNombreToken(), "COMANDO_L");
    const auto* c = dynamic_cast<ComporLlama*>(accion->llama->GetComportamiento());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->origen, bicho);
    EXPECT_FLOAT_EQ(accion->llama->pos[0], 100);
    EXPECT_TRUE(EnListaLlama());
    EXPECT_EQ(datos.palabras[0], 99);
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.lanzallamas & 0xffu, 1u);
    EXPECT_EQ(e.p.flagsObjetos & 0x400000u, 0x400000u);
}

// A stop right after the first lighting burns eight more ticks and goes out on the ninth; the
// flame entity is kept and reused by the next burn.
TEST_F(AULanzallamasPrueba, ParadaTrasEncenderArdeOchoTicks) {
    Ordena(AULanzallamas::V_DESENFUNDA_LANZALLAMAS);
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    ASSERT_EQ(accion->estado, AULanzallamas::PREPARADO);
    Ordena(AULanzallamas::V_DISPARA_LANZALLAMAS);
    ASSERT_EQ(accion->ardiendo, 1);
    Ordena(AULanzallamas::V_DEJA_DISPARAR_LANZALLAMAS);
    ASSERT_EQ(accion->estado, AULanzallamas::PARANDO);
    for (int k = 1; k <= 8; k++) {
        Tick();
        ASSERT_EQ(accion->ardiendo, 1) << k;
    }
    Tick();
    EXPECT_EQ(accion->ardiendo, 0);
    EXPECT_EQ(accion->estado, AULanzallamas::PREPARADO);
    EXPECT_FALSE(EnListaLlama());
    Bicho* llama = accion->llama;
    Ordena(AULanzallamas::V_DISPARA_LANZALLAMAS);
    EXPECT_EQ(accion->llama, llama);
    EXPECT_TRUE(EnListaLlama());
}

// 100 fuel burns 100 ticks and the flame goes out by itself; while the units are invulnerable the
// tank is filled again every tick and never runs out.
TEST_F(AULanzallamasPrueba, CombustibleEInvulnerable) {
    Enciende();
    ASSERT_EQ(accion->ardiendo, 1);
    datos.palabras[0] = 100;
    for (int k = 1; k <= 100; k++) {
        Tick();
        ASSERT_EQ(accion->ardiendo, 1) << k;
    }
    EXPECT_EQ(datos.palabras[0], 0);
    Tick();
    EXPECT_EQ(accion->ardiendo, 0);
    // No fuel: the fire animation plays without a flame.
    Ordena(AULanzallamas::V_DISPARA_LANZALLAMAS);
    EXPECT_EQ(accion->ardiendo, 0);

    datos.palabras[0] = 3;
    GetEstadoPartida().invulnerable = true;
    Ordena(AULanzallamas::V_DISPARA_LANZALLAMAS);
    for (int k = 0; k < 200; k++) Tick();
    EXPECT_EQ(accion->ardiendo, 1);
    EXPECT_EQ(datos.palabras[0], 100);
}

// A walk order (reason 1) while the flame burns holsters: the flame goes out at once and the
// action ends when the holster animation does. A run order (reason 3) ends it at once.
TEST_F(AULanzallamasPrueba, AndarEnfundaYCorrerTermina) {
    Enciende();
    ASSERT_EQ(accion->ardiendo, 1);
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_EQ(accion->estado, AULanzallamas::ENFUNDANDO);
    EXPECT_EQ(accion->ardiendo, 0);
    EXPECT_FALSE(EnListaLlama());
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_TRUE(accion->IsActiva());
    anim->estado = ReproductorAnim::TERMINADA;
    Tick();
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(unidad->armaPreparada, 1);
    unidad->accionActual = nullptr;

    Enciende();
    ASSERT_EQ(accion->ardiendo, 1);
    accion->Terminar(TERMINA_ORDEN_ALT);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(accion->ardiendo, 0);
    EXPECT_FALSE(EnListaLlama());
}

// The description reads back from any owner name: the token is the name's first 29 characters and
// "_L", and the flame behaviour finds its owner even when the name holds blanks or brackets.
TEST_F(AULanzallamasPrueba, TextoDeLaLlamaLeeCualquierNombre) {
    const std::string largo(30, 'A');
    const char* nombres[] = {"DUENO", "CON BLANCO", "PAR(EN)TESIS", "[CORCHETE]", "A.B#C", largo.c_str()};
    for (const char* nombre : nombres) {
        SCOPED_TRACE(nombre);
        Bicho* dueno = new Bicho(nombre);
        RegistraBichos(mundo, {dueno});
        const std::string texto = AULanzallamas::TextoLlama(nombre, 60, 150, 40);
        DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
        ASSERT_TRUE(d && d->GetRaiz());
        Bicho llama;
        ASSERT_EQ(llama.Load(d->GetRaiz()), 0);
        parser.FreeDocumento(d);
        const std::string token = std::string(nombre).substr(0, 29) + "_L";
        EXPECT_EQ(std::string(llama.GetNombreToken()), token.substr(0, 31));
        const auto* c = dynamic_cast<ComporLlama*>(llama.GetComportamiento());
        ASSERT_NE(c, nullptr);
        if (std::strlen(nombre) < ComporLlama::kLargoNombre) {
            EXPECT_EQ(c->origen, dueno);
        }
        llama.Release();
    }
    // A quote in the name cannot be held: the text still reads back, naming no owner.
    const std::string texto = AULanzallamas::TextoLlama("MAL\"O ] ) [", 60, 150, 40);
    DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
    ASSERT_TRUE(d && d->GetRaiz());
    Bicho llama;
    EXPECT_EQ(llama.Load(d->GetRaiz()), 0);
    parser.FreeDocumento(d);
    llama.Release();
}

// The block round-trips; the saved loop id is not kept; a state, flag or counter out of range, a
// flame name that finds nothing or a cut block fails the load.
TEST_F(AULanzallamasPrueba, BloqueGuardadoYDanado) {
    Enciende();
    ASSERT_EQ(accion->ardiendo, 1);
    accion->sonidoLlama = 42;
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(accion->SerializaDatos(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    {
        AULanzallamas b;
        auto r = Lector(bytes);
        ASSERT_EQ(b.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(b.estado, AULanzallamas::PREPARADO);
        EXPECT_EQ(b.llama, accion->llama);
        EXPECT_EQ(b.objetoLanzallamas, item);
        EXPECT_EQ(b.ardiendo, 1);
        EXPECT_EQ(b.sonidoLlama, -1);
        b.Release();
    }
    // Where the state lies: the first byte two saves differing only in it differ in.
    accion->estado = AULanzallamas::APUNTANDO;
    StreamGrabacionEscritura w2(16, 16);
    ASSERT_EQ(accion->SerializaDatos(1, &w2), 0);
    accion->estado = AULanzallamas::PREPARADO;
    const auto otros = BytesEscritos(w2);
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otros[estado]) estado++;
    // The last eleven bytes: three flags, the loop id and the counter.
    const size_t flags = bytes.size() - 11;
    struct Caso {
        size_t desplazamiento;
        int32_t valor;
        size_t ancho;
    };
    const Caso casos[] = {{estado, 6, 4}, {estado, -1, 4}, {flags, 2, 1}, {flags + 2, 0, 1}, {flags + 7, -1, 4}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desplazamiento * 10 + size_t(c.valor & 7));
        ASSERT_LE(c.desplazamiento + c.ancho, bytes.size());
        auto d = bytes;
        std::memcpy(&d[c.desplazamiento], &c.valor, c.ancho);
        AULanzallamas b;
        auto r = Lector(d);
        // The burning flag cleared is a sound block.
        const int esperado = c.desplazamiento == flags + 2 ? 0 : 1;
        EXPECT_EQ(b.SerializaDatos(0, r.get()), esperado);
        EXPECT_EQ(b.IsActiva(), esperado == 0);
        b.Release();
    }
    std::string texto(bytes.begin(), bytes.end());
    const size_t n = texto.find("COMANDO_L");
    ASSERT_NE(n, std::string::npos);
    auto d = bytes;
    d[n] = 'X';
    AULanzallamas b;
    auto r = Lector(d);
    EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
    EXPECT_FALSE(b.IsActiva());
    auto corto = bytes;
    corto.pop_back();
    AULanzallamas c;
    auto rc = Lector(corto);
    EXPECT_EQ(c.SerializaDatos(0, rc.get()), 1);
    EXPECT_FALSE(c.IsActiva());
}
