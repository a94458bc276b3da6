// The scripted step base: the order-type map, the kind names and the registry, the hit hand-over
// and the shared saved fields.
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct DestruyePasoAS {
    void operator()(AccionScript* a) const { RegistroAS::Destruye(a); }
};
using PasoPtr = std::unique_ptr<AccionScript, DestruyePasoAS>;

class ServiciosSeleccionAS : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void SelectBicho(Bicho* b, int32_t tipo) override { selecciones.push_back({b, tipo}); }
    std::vector<std::pair<Bicho*, int32_t>> selecciones;
};

std::vector<uint8_t> GrabaPasoAS(AccionScript& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST(AccionScript, MapaDeTiposDeOrden) {
    InitTipoAccionScript();
    const std::vector<std::pair<int32_t, int32_t>> casos = {
        {20, 1},  {21, 1},  {63, 2},  {64, 2},  {65, 2},  {66, 2},      {67, 2},     {43, 3},  {23, 4},
        {24, 4},  {25, 4},  {144, 4}, {145, 4}, {146, 4}, {147, 4},     {148, 4},    {160, 5}, {161, 5},
        {221, 6}, {190, 7}, {218, 7}, {27, 8},  {341, 9}, {0, 0},       {22, 0},     {26, 0},  {62, 0},
        {68, 0},  {149, 0}, {350, 0}, {351, 0}, {-1, 0},  {INT_MIN, 0}, {INT_MAX, 0}};
    for (auto [orden, tipo] : casos) EXPECT_EQ(GetTipoAccionScript(orden), tipo) << orden;
    int32_t conPaso = 0;
    for (int32_t o = 0; o < kNumTiposOrden; o++) conPaso += GetTipoAccionScript(o) != 0;
    EXPECT_EQ(conPaso, 23);
}

TEST(AccionScript, NombresRegistroYTipos) {
    EXPECT_STREQ(GetNombreAccionScript(0), "");
    EXPECT_EQ(GetNombreAccionScript(-1), nullptr);
    EXPECT_EQ(GetNombreAccionScript(10), nullptr);
    ASSERT_EQ(RegistroAS::GetNumClases(), 9u);
    for (int32_t tipo = 1; tipo <= 9; tipo++) {
        const char* nombre = GetNombreAccionScript(tipo);
        SCOPED_TRACE(nombre);
        EXPECT_STREQ(RegistroAS::GetNombre(uint32_t(tipo - 1)), nombre);
        PasoPtr p(RegistroAS::Create(nombre));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetTipo(), tipo);
        EXPECT_FALSE(p->IsActiva());
        EXPECT_FALSE(p->IsEjecutando());
        EXPECT_FALSE(p->IsInterrumpible());
        EXPECT_FALSE(p->PermiteTeleporta());
    }
    // Descriptions may write the class in any case.
    for (const char* n : {"asgoto", "ASUSARRADIO", "AsActuarSobre"}) EXPECT_NE(PasoPtr(RegistroAS::Create(n)), nullptr);
    for (const char* n : {"ASGoToo", "", " ASGoTo"}) EXPECT_EQ(RegistroAS::Create(n), nullptr);
}

TEST(AccionScript, InitSetBichoYLibera) {
    PasoPtr p(RegistroAS::Create("ASGoTo"));
    Bicho persona("CIVIL1"), puerta("PUERTA1");
    ComporAliadoScript compor;
    ComporPuerta otro;
    persona.compor = &compor;
    puerta.compor = &otro;
    p->ocupado = 1;
    p->bicho = &puerta;
    EXPECT_EQ(p->Init(nullptr), 0);
    EXPECT_TRUE(p->IsActiva());
    EXPECT_EQ(p->bicho, nullptr);
    EXPECT_EQ(p->ocupado, 0);
    EXPECT_EQ(p->SetBicho(&persona), 0);
    EXPECT_EQ(p->bicho, &persona);
    EXPECT_EQ(p->compor, &compor);
    // Only a crowd person's behaviour is taken as the owner behaviour.
    EXPECT_EQ(p->SetBicho(&puerta), 0);
    EXPECT_EQ(p->compor, nullptr);
    p->QuitaBicho();
    EXPECT_EQ(p->bicho, nullptr);
    p->Libera();
    EXPECT_FALSE(p->IsActiva());
    persona.compor = puerta.compor = nullptr;
}

TEST(AccionScript, ImpactoUnaVezPorTickYSeleccion) {
    ServiciosSeleccionAS servicios;
    SetServiciosPartida(&servicios);
    PasoPtr p(RegistroAS::Create("ASUsarRadio"));
    Bicho persona("CIVIL1");
    ComporAliadoScript compor;
    persona.compor = &compor;
    ASSERT_EQ(p->Init(nullptr), 0);
    p->SetBicho(&persona);

    EXPECT_FALSE(p->Mensaje(4, 0));
    p->SelectBicho(&persona, 1);
    EXPECT_TRUE(p->Mensaje(5, 0));
    EXPECT_EQ(p->ocupado, 1);
    // While busy the step still answers for the hit but selects nothing.
    EXPECT_TRUE(p->Mensaje(5, 0));
    p->SelectBicho(&persona, 4);
    p->UpdateActiva();
    EXPECT_EQ(p->ocupado, 0);
    p->SelectBicho(nullptr, 4);
    p->SelectBicho(&persona, 3);
    EXPECT_EQ(servicios.selecciones, (std::vector<std::pair<Bicho*, int32_t>>{{&persona, 1}, {&persona, 3}}));

    // An owner out of action takes no hit through the step.
    for (uint32_t caido : {0x01u, 0x20u}) {
        persona.flagsEstado = caido;
        EXPECT_TRUE(p->Mensaje(5, 0));
        EXPECT_EQ(p->ocupado, 0);
    }
    persona.compor = nullptr;
    SetServiciosPartida(nullptr);
}

TEST(AccionScript, FormaGuardada) {
    RegistroAS::InitIdentidades();
    Bicho persona("CIVIL1");
    Mundo mundo;
    RegistraBichos(mundo, {&persona});
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;

    PasoPtr p(RegistroAS::Create("ASGuia"));
    EXPECT_EQ(GrabaPasoAS(*p), std::vector<uint8_t>{0});
    ASSERT_EQ(p->Init(nullptr), 0);
    p->bicho = &persona;
    p->ocupado = 1;
    const auto bytes = GrabaPasoAS(*p);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.front(), 1);
    EXPECT_EQ(bytes.back(), 1);

    ComporAliadoScript compor;
    PasoPtr q(RegistroAS::Create("ASGuia"));
    auto r = Lector(bytes);
    ASSERT_EQ(q->Serializa(0, r.get(), &compor), 0);
    EXPECT_TRUE(q->IsActiva());
    EXPECT_EQ(q->bicho, &persona);
    EXPECT_EQ(q->ocupado, 1);
    EXPECT_EQ(q->compor, &compor);
    EXPECT_EQ(GrabaPasoAS(*q), bytes);

    // An owner missing from the world fails the load and leaves the step inactive.
    QuitaBicho(mundo, &persona);
    auto r2 = Lector(bytes);
    EXPECT_EQ(q->SerializaDatos(0, r2.get()), 1);
    EXPECT_FALSE(q->IsActiva());
    EXPECT_EQ(q->bicho, nullptr);
    // Cut short after the active byte.
    auto r3 = Lector({1});
    EXPECT_EQ(q->SerializaDatos(0, r3.get()), 1);
    EXPECT_FALSE(q->IsActiva());
    g_Mundo = anterior;
}
