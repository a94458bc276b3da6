// The viewer manager: the six world viewers of the running mission arranged by one of the eleven
// layouts, the main viewer the keyboard and the screen edges steer, the dramatic viewer, and their
// saved part.
#include "Pantalla/SupraInterfaz/GestorVisores.h"

#include "EngineGrafico/GEVista.h"
#include "Juego/Animacion/GestorCursoresMundo.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "LibreriaGrafica/GEModoVideo.h"
#include "Pantalla/AccionesInterfaz/GestorCursores.h"
#include "Pantalla/SupraInterfaz/GestorDrama.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Plataforma/Video.h"
#include "Sonido/EventoInput.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/MapeadorInput.h"
#include "Sonido/ReproductorInput.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Arranges the world viewers in the window tree, steers the main one and tells the scenario and
// sound managers what is on screen. Load builds the viewers, the world marker and the drama
// manager, then applies a layout. Update runs once per tick: it steers the main viewer first, then
// updates the six and hands the resulting cameras to the sound listeners. Layout places go by
// position in the array, while priority is kept in each viewer's orden, and the two agree only
// after a sort. Viewers are owned here although the tree links them, so they are unhooked before
// they are destroyed.
VelocidadesVisor GetVelocidadesVisor(bool rapido, bool lento) {
    // Slow is tested first, so it wins when both modifiers are held.
    if (lento) return {4.0f, 1.015f, kPasoGiroLento, 1};
    if (rapido) return {16.0f, 1.085f, kPasoGiroRapido, 2};
    return {12.0f, 1.05f, kPasoGiroNormal, 0};
}

// Returns a bit mask, so a corner gives two bits. The left and top edges answer at coordinate 0
// alone, the right and bottom ones over the last two pixels: at a width of 640, x = 638 and x =
// 639 both count as right.
uint32_t GetBordesScroll(int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    uint32_t b = 0;
    if (x == 0) b |= BORDE_IZQUIERDA;
    if (y == 0) b |= BORDE_ARRIBA;
    if (x >= ancho - 2) b |= BORDE_DERECHA;
    if (y >= alto - 2) b |= BORDE_ABAJO;
    return b;
}

// Steps 0, 1 and 2 give one, two and three quarters of the screen in both directions; another step
// gives an empty rectangle. On 1024 x 768, step 1 gives 512 x 384. The division comes before the
// product, so a width of 1023 at step 2 gives 255 * 3 = 765.
GERectangulo GetRectVistaDramatica(int32_t paso, int32_t ancho, int32_t alto) {
    const int32_t factor = paso >= 0 && paso <= 2 ? paso + 1 : 0;
    return {2, 45, ancho / 4 * factor, alto / 4 * factor};
}

GestorVisores::GestorVisores() = default;

GestorVisores::~GestorVisores() {
    Mundo* m = g_Mundo;
    // The scenario manager holds a plain pointer to this object as its source of visible
    // scenarios. It is cleared here so that it does not dangle, but only while it still points
    // here, as another source may have taken its place.
    if (m && m->gestorEscenarios && m->gestorEscenarios->fuenteVisibles == this)
        m->gestorEscenarios->fuenteVisibles = nullptr;
    Libera();
}

// Does nothing until Load has got as far as setting cargado, which is why the failure paths in
// Load call Vacia directly.
void GestorVisores::Libera() {
    if (!cargado) return;
    Vacia();
    cargado = 0;
}

// Copes with a half-built manager, since each viewer is tested before it is used; Load relies on
// this when one of its steps fails.
void GestorVisores::Vacia() {
    // A viewer in the window tree goes with the tree.
    for (std::unique_ptr<Visor>& v : visores) {
        if (v && v->padre) v->padre->RemoveHija(v.get());
        v.reset();
    }
    if (dramatico && dramatico->padre) dramatico->padre->RemoveHija(dramatico.get());
    dramatico.reset();
    // A plain pointer into visores, so it must not outlive the viewers released above.
    principal = nullptr;
    dramaticaMostrada = 0;
    cursorMundo.reset();
    drama.reset();
}

// Puts the plain state back to its starting values without touching the viewers, so Load calls it
// after Libera has let them go.
void GestorVisores::Reset() {
    numMostrados = 0;
    principal = nullptr;
    layout = 0;
    dramaticaMostrada = 0;
    escenarioPick = 0;
    std::memset(margenes, 0, sizeof margenes);
    detalle[0] = 0;
    detalle[1] = 3;
    fuerzaRedibujo = 0;
    ajustePixel = 1;
    bordesBloqueados = 0;
    peticionRefresco = 0;
    camarasCargadas = 0;
    presetMision = PresetCamaraMision{};
    hayPresetMision = presetMisionLeido = false;
}

// The size left for viewers once the margins are taken off: entries 0 and 1 are horizontal, 2 and
// 3 vertical. If the screen services give no positive size, it comes from the options, or is 640 x
// 480 without them. A width of 800 with margins of 10 and 20 yields 770.
void GestorVisores::GetTamanoPantalla(int32_t& ancho, int32_t& alto) const {
    GEModoVideo modo;
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->GetModoVideo(modo);
    if (modo.ancho <= 0 || modo.alto <= 0) {
        modo.ancho = g_Opciones ? g_Opciones->GetAnchoPantalla() : 640;
        modo.alto = g_Opciones ? g_Opciones->GetAltoPantalla() : 480;
    }
    ancho = modo.ancho - margenes[0] - margenes[1];
    alto = modo.alto - margenes[2] - margenes[3];
}

// A rectangle from the options overrides the layouts wherever this is asked. When the answer is
// false, r is left untouched.
bool GestorVisores::HayRectFijo(GERectangulo& r) const {
    if (!g_Opciones || !g_Opciones->hayEscritorioFormatoLibre) return false;
    int32_t v[4];
    g_Opciones->GetRectVisor(v);
    r = {v[0], v[1], v[2], v[3]};
    return true;
}

// Returns 0, or 1 after taking down whatever had been built. The viewers all start from the same
// camera record; the alignment further down then spreads the secondary ones around the first.
int GestorVisores::Load(const RegistroCamara* inicio) {
    Libera();
    Reset();
    scrollBordes = g_ParametrosGlobales && g_ParametrosGlobales->scrollEnMargenes ? 1 : 0;
    LeePresetMision(presetMision, hayPresetMision);
    presetMisionLeido = true;
    cursorMundo = std::make_unique<GestorCursoresMundo>();
    if (cursorMundo->Load() != 0) {
        Vacia();
        return 1;
    }
    for (int32_t i = 0; i < kNumVisores; ++i) {
        visores[i] = std::make_unique<Visor>();
        if (visores[i]->Init(this, 100, "VISOR MUNDO", inicio, 0) != 0) {
            Vacia();
            return 1;
        }
        visores[i]->orden = i;
        if (i > 0) visores[i]->SetCiego(0);
    }
    drama = std::make_unique<GestorDrama>(this);
    if (drama->Init() == 1) {
        Vacia();
        return 1;
    }
    // From here on Libera does the teardown; before this point it would return at once.
    cargado = 1;
    OrdenaPorPrioridad();
    GERectangulo fijo;
    if (HayRectFijo(fijo)) {
        AplicaRect(fijo);
    } else {
        AplicaLayout(0);
        AlineaSecundarios();
    }
    // No null test is needed, as reaching this line means all six viewers were made.
    for (std::unique_ptr<Visor>& v : visores) v->ActualizaVisibilidad();
    if (dramatico) dramatico->ActualizaVisibilidad();
    SetVisorPrincipal(visores[0].get());
    std::memset(margenes, 0, sizeof margenes);
    if (layout == kLayoutLibre) {
        if (HayRectFijo(fijo)) AplicaRect(fijo);
    } else {
        AplicaLayout(layout);
    }
    return 0;
}

// A selection sort by orden, lowest first, with empty places sinking to the end. It swaps the
// owning pointers and not the viewers themselves, so plain pointers such as principal stay valid.
void GestorVisores::OrdenaPorPrioridad() {
    for (int32_t i = 0; i < kNumVisores; ++i) {
        int32_t menor = i;
        for (int32_t j = i + 1; j < kNumVisores; ++j)
            if (visores[j] && (!visores[menor] || visores[j]->orden < visores[menor]->orden)) menor = j;
        if (menor != i) std::swap(visores[i], visores[menor]);
    }
}

// The parent is checked before linking or unlinking, so asking twice for the same state does not
// add or remove the viewer twice. Without a root window nothing happens.
void GestorVisores::Muestra(Visor* v, bool mostrar) {
    if (!v || !raiz) return;
    if (mostrar && v->padre != raiz) raiz->AddHija(v);
    if (!mostrar && v->padre == raiz) raiz->RemoveHija(v);
    v->ColocaBotones();
}

void GestorVisores::ActualizaHover() {
    if (raiz && raiz->gestor) raiz->gestor->ActualizaHover();
}

// The rectangle fixed in the options wins over n and r. Sorting, when asked for, has to come
// first, because the layouts hand out their places by array position.
void GestorVisores::SetLayout(int32_t n, bool ordena, const GERectangulo* r) {
    if (ordena) OrdenaPorPrioridad();
    GERectangulo fijo;
    if (HayRectFijo(fijo)) {
        AplicaRect(fijo);
    } else if (n == kLayoutLibre) {
        AplicaRect(r ? *r : GERectangulo{});
    } else {
        AplicaLayout(n);
        AlineaSecundarios();
    }
    for (std::unique_ptr<Visor>& v : visores)
        if (v) v->ActualizaVisibilidad();
    if (dramatico) dramatico->ActualizaVisibilidad();
}

// The free layout and unknown numbers return before anything changes. Otherwise the first viewers
// of the array, as many as the layout holds, are put in the tree and the rest taken out.
void GestorVisores::AplicaLayout(int32_t n) {
    const LayoutVisores* l = n == kLayoutLibre ? nullptr : GetLayoutVisores(n);
    if (!l) return;
    layout = n;
    int32_t ancho, alto;
    GetTamanoPantalla(ancho, alto);
    numMostrados = l->numVisores;
    for (int32_t i = 0; i < kNumVisores; ++i) Muestra(visores[i].get(), i < numMostrados);
    for (int32_t i = 0; i < numMostrados; ++i) {
        Visor* v = visores[i].get();
        if (!v) continue;
        GERectangulo r = CalculaRectEntrada(l->entradas[i], ancho, alto);
        // The entry was worked out on a size already reduced by the margins, so the left and top
        // ones are added to shift it into place.
        r.x += margenes[0];
        r.y += margenes[2];
        v->borde = numMostrados == 1 ? 0 : 2;
        v->SetRectVisor(r);
    }
    ActualizaHover();
}

// Shows the viewer in place 0 alone, without a border, and records the layout as free, so a later
// ColocaVisores takes the rectangle path again.
void GestorVisores::AplicaRect(const GERectangulo& r) {
    layout = kLayoutLibre;
    numMostrados = 1;
    for (int32_t i = 0; i < kNumVisores; ++i) Muestra(visores[i].get(), i == 0);
    if (visores[0]) {
        visores[0]->borde = 0;
        visores[0]->SetRectVisor(r);
    }
    ActualizaHover();
}

// Makes the viewers look like windows onto one continuous picture: each secondary is centred as
// far from the first viewer's centre, in projected world units, as their rectangles lie apart on
// screen, at the same zoom.
void GestorVisores::AlineaSecundarios() {
    Visor* v0 = visores[0].get();
    if (!v0 || !v0->vista || !v0->control) return;
    const GEVista& base = *v0->vista;
    const float inv = base.escalaInversa;
    // With an origin of 100, a width of 640 and an inverse scale of 0.5, the centre is 100 + 320 *
    // 0.5 = 260. A viewer whose rectangle is centred 400 pixels further right is then aimed at 260
    // + 400 * 0.5 = 460.
    const float cx = base.origen.x + float(base.ancho) * 0.5f * inv;
    const float cy = base.origen.y + float(base.alto) * 0.5f * inv;
    for (int32_t i = 1; i < kNumVisores; ++i) {
        Visor* v = visores[i].get();
        // A viewer marked sucio keeps its own camera and is left out of the alignment.
        if (!v || v->sucio || !v->control || !v->vista) continue;
        const float dx = float(v->rectVista.x + v->rectVista.ancho / 2 - v0->rectVista.x - v0->rectVista.ancho / 2);
        const float dy = float(v->rectVista.y + v->rectVista.alto / 2 - v0->rectVista.y - v0->rectVista.alto / 2);
        v->control->SetZoomEnPunto(cx + dx * inv, cy + dy * inv, v0->control->zoom);
    }
}

void GestorVisores::OnCambioModoVideo() { ColocaVisores(true); }

void GestorVisores::ColocaVisores(bool alinea) {
    GERectangulo fijo;
    if (HayRectFijo(fijo)) {
        AplicaRect(fijo);
    } else if (layout == kLayoutLibre) {
        AplicaRect(GERectangulo{});
    } else {
        AplicaLayout(layout);
        // While camarasCargadas is set the secondary viewers keep the cameras they have; Update
        // clears it at the start of the next tick.
        if (alinea && !camarasCargadas) AlineaSecundarios();
    }
    for (std::unique_ptr<Visor>& v : visores)
        if (v) v->ActualizaVisibilidad();
}

void GestorVisores::SetCamaraInicial(const RegistroCamara& r) {
    const float p[3] = {r.x, r.y, r.z};
    for (std::unique_ptr<Visor>& v : visores) {
        if (!v) continue;
        v->Open(r.escenario, p, r.camara, r.inclinacion, r.angulo, -1.0f, nullptr, 1);
        // The mark has to go before AlineaSecundarios runs below, since that passes over marked
        // viewers.
        v->SetSucio(0);
        v->OlvidaCentro();
    }
    AlineaSecundarios();
}

void GestorVisores::Refresca() {
    // The camera behaviours and presets come with the camera movement; reopening keeps the view.
    for (std::unique_ptr<Visor>& v : visores)
        if (v) v->presetPendiente = 1;
}

void GestorVisores::Arranca() {
    for (std::unique_ptr<Visor>& v : visores)
        if (v) v->SetSucio(0);
}

void GestorVisores::VaciaMemoriasVistas() {
    for (std::unique_ptr<Visor>& v : visores)
        if (v) v->VaciaMemoriaVistas();
}

// Cameras are stored by array position, the same order the layout uses to hand out its places, so
// the two belong together.
void GestorVisores::GetEstado(EstadoVisores& e) const {
    e.layout = layout;
    for (int32_t i = 0; i < kNumVisores; ++i) {
        if (visores[i])
            visores[i]->GuardaCamara(e.camaras[i]);
        else
            e.camaras[i] = CamaraVisor{};
    }
}

void GestorVisores::SetEstado(const EstadoVisores& e) {
    // Without sorting: a sort could move the viewers away from the positions their cameras were
    // stored under.
    SetLayout(e.layout, false, nullptr);
    // A stored camera with a negative scenario, or one whose place has no viewer, is skipped.
    for (int32_t i = 0; i < kNumVisores; ++i)
        if (visores[i] && e.camaras[i].escenario >= 0) {
            visores[i]->RestauraCamara(e.camaras[i]);
            visores[i]->SetSucio(e.camaras[i].sucio);
        }
}

void GestorVisores::SetVisorPrincipal(Visor* v) {
    if (!v || v == principal) return;
    if (principal) principal->principal = 0;
    principal = v;
    v->principal = 1;
    if (g_Opciones && g_Opciones->margenesUnlock) v->limites = 0;
    // The viewers ahead of v move back one step and v takes 0, so the priorities stay distinct.
    // With orders 0, 1, 2, 3 and v at 2, the first two become 1 and 2, v becomes 0 and the last
    // stays at 3.
    const int32_t anterior = v->orden;
    for (std::unique_ptr<Visor>& otro : visores)
        if (otro && otro.get() != v && otro->orden < anterior) ++otro->orden;
    v->orden = 0;
}

void GestorVisores::CamaraSiguiente() {
    if (principal && !principal->camaraLibre) principal->PuntoVistaSiguiente();
}

void GestorVisores::CamaraAnterior() {
    if (principal && !principal->camaraLibre) principal->PuntoVistaAnterior();
}

void GestorVisores::EscenarioSiguiente() {
    const int32_t n = g_Mundo ? g_Mundo->GetNumEscenarios() : 0;
    // The test on n also keeps the remainder from dividing by zero when there is no world or it
    // has no scenarios.
    if (principal && n > 0) principal->SetEscenario((principal->escenario + 1) % n);
}

void GestorVisores::OnModificadores(uint32_t modificadores) {
    for (const std::unique_ptr<Visor>& v : visores)
        if (v) v->CompruebaArrastre(modificadores);
}

void GestorVisores::EscenarioAnterior() {
    const int32_t n = g_Mundo ? g_Mundo->GetNumEscenarios() : 0;
    // Adding n before subtracting keeps the remainder from going negative: with five scenarios,
    // going back from 0 gives (0 + 5 - 1) % 5 = 4.
    if (principal && n > 0) principal->SetEscenario((principal->escenario + n - 1) % n);
}

// Goes round the places on show in array order, not by priority. With three shown, place 2 leads
// back to 0. A main viewer that is itself hidden still leads to a shown one: from place 4 with two
// shown, 5 % 2 = 1. If there is no main viewer, place 0 is taken.
void GestorVisores::SiguienteVisorPrincipal() {
    if (numMostrados <= 0) return;
    int32_t i = 0;
    while (i < kNumVisores && visores[i].get() != principal) ++i;
    int32_t siguiente = i < kNumVisores ? (i + 1) % numMostrados : 0;
    SetVisorPrincipal(visores[siguiente].get());
}

bool GestorVisores::AceptaRaton(Visor* v, const EventoInput& e) {
    if (!v) return false;
    // A press on another world viewer makes it the main one and is refused as input, so that same
    // press does not also act inside it. The dramatic viewer is exempt: it takes presses directly
    // and does not become the main viewer here.
    if ((e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_DCHO_ABAJO) && v != principal && v != dramatico.get()) {
        SetVisorPrincipal(v);
        return false;
    }
    return !v->IsCiego();
}

Visor* GestorVisores::FindVisorPorId(int32_t id) const {
    for (const std::unique_ptr<Visor>& v : visores)
        if (v && v->id == id) return v.get();
    if (dramatico && dramatico->id == id) return dramatico.get();
    return nullptr;
}

int32_t GestorVisores::GetEscenarioVisorPrincipal() const { return principal ? principal->escenario : -1; }

// The centre and size of the ground the main viewer covers. Both arrays are zeroed first, so a
// false return leaves zeros, and the third extent is 0 on success too.
bool GestorVisores::GetAreaVisible(float centro[3], float extension[3]) const {
    for (int i = 0; i < 3; i++) centro[i] = extension[i] = 0.0f;
    if (!principal || !principal->vista || !principal->control) return false;
    const ControlCamara& c = *principal->control;
    principal->GetCentro(centro, 0);
    const float inverso = c.zoom != 0.0f ? 1.0f / c.zoom : 1.0f;
    Vec3 a, b;
    const GEProyeccion& p = principal->vista->proyeccion;
    // Two opposite corners of the view are taken back to the world at the height of the centre.
    // Their difference may have either sign, depending on the projection, hence the absolute
    // values.
    p.Desproyecta(a, Vec2{c.origenX, c.origenY}, centro[2]);
    p.Desproyecta(b, Vec2{c.origenX + float(c.ancho) * inverso, c.origenY + float(c.alto) * inverso}, centro[2]);
    extension[0] = std::fabs(b.x - a.x);
    extension[1] = std::fabs(b.y - a.y);
    return true;
}

void GestorVisores::SetZoom(float z) {
    if (principal) principal->SetZoom(z);
}

void GestorVisores::ZoomIn(float factor) {
    if (!principal) return;
    principal->SetZoom(principal->GetZoom() * factor);
    // Marked this way, the viewer is passed over by AlineaSecundarios and keeps the zoom just set.
    principal->SetSucio(1);
}

void GestorVisores::ZoomOut(float factor) {
    // The factor is a divisor here, so zero is refused.
    if (!principal || factor == 0.0f) return;
    principal->SetZoom(principal->GetZoom() / factor);
    principal->SetSucio(1);
}

// Makes the dramatic viewer on the first request and reuses it until CierraVistaDramatica destroys
// it. If it cannot be made, the call returns without one and without marking the view as shown.
void GestorVisores::AbreVistaDramatica(const PeticionVistaDramatica& p) {
    if (!dramatico) {
        RegistroCamara r;
        r.escenario = p.escenario;
        r.x = p.punto[0], r.y = p.punto[1], r.z = p.punto[2];
        r.camara = p.vista;
        r.inclinacion = p.inclinacion;
        r.angulo = p.giro;
        dramatico = std::make_unique<Visor>();
        if (dramatico->Init(this, 105, "VISOR MUNDO DRAMATICA", &r, 1) != 0) {
            dramatico.reset();
            SiguienteIdTrasVisores();
            return;
        }
    }
    dramatico->limites = 1;
    dramatico->muestraCerrarIr = p.flag;
    Muestra(dramatico.get(), true);
    int32_t ancho, alto;
    GetTamanoPantalla(ancho, alto);
    dramatico->borde = 2;
    dramatico->SetRectVisor(GetRectVistaDramatica(p.pasoTamano, ancho, alto));
    // A request without a view index (-1) leaves the choice to the viewer.
    dramatico->Open(p.escenario, p.punto, p.vista, p.inclinacion, p.giro, p.zoom, nullptr, 1);
    dramaticaMostrada = 1;
}

// Re-aims a dramatic viewer that already exists, leaving its size and place in the tree alone;
// unlike AbreVistaDramatica it does not create one.
void GestorVisores::ApuntaVistaDramatica(const PeticionVistaDramatica& p) {
    if (dramatico) dramatico->Open(p.escenario, p.punto, p.vista, p.inclinacion, p.giro, p.zoom, nullptr, 1);
}

void GestorVisores::AbreVisorPrincipalEn(int32_t escenario, const float centro[3], int32_t puntoVista,
                                         float inclinacion, float giro) {
    if (!principal) return;
    principal->Open(escenario, centro, puntoVista, inclinacion, giro, -1.0f, nullptr, 1);
    principal->SetSucio(1);
    ActualizaHover();
}

void GestorVisores::SetOverlayDramatica(int32_t overlay) {
    overlayDramatica = overlay;
    if (dramatico) dramatico->SetTipoOverlayOptico(overlay);
}

void GestorVisores::CierraVistaDramatica() {
    if (!dramatico) return;
    dramatico->limites = 1;
    // Unhooked first, so that the tree is not left with a pointer to the viewer destroyed below.
    if (dramatico->padre) dramatico->padre->RemoveHija(dramatico.get());
    dramaticaMostrada = 0;
    dramatico.reset();
    SiguienteIdTrasVisores();
}

void GestorVisores::SetCursorMundoVisible(uint8_t v) {
    if (cursorMundo) cursorMundo->SetVisible(v);
}

void GestorVisores::PreparaDibujo() {
    // The marker steps with the screen's ticks, not with the frames drawn: a loaded game shows it
    // as the saved one did.
    if (cursorMundo)
        cursorMundo->SigueEnVuelta(g_SupraInterfaz ? g_SupraInterfaz->GetVueltaPrograma() : 0,
                                   GestorCursores::IsLupa(g_SupraInterfaz ? g_SupraInterfaz->GetCursor() : 0));
}

// Viewers outside the tree or without a view are not waited for, so with nothing on show the
// answer is true.
bool GestorVisores::IsVistasPreparadas() const {
    for (const std::unique_ptr<Visor>& v : visores)
        if (v && v->padre && v->vista && !v->vista->IsPreparada()) return false;
    if (dramatico && dramatico->padre && dramatico->vista && !dramatico->vista->IsPreparada()) return false;
    return true;
}

namespace {

// Whether the turn c lies in the link's arc (a, b): with b below a, strictly between them;
// otherwise differing from both and below a or above b.
bool DentroDeArco(uint32_t c, uint32_t a, uint32_t b) {
    // In both cases the arc runs upwards from b to a, wrapping through zero when b is the larger.
    // With a = 300 and b = 60, 100 is inside. With a = 60 and b = 300, 10 and 350 are inside and
    // 100 is not.
    if (b < a) return b < c && c < a;
    return c != a && c != b && (c < a || c > b);
}

} // namespace

// Lists the scenarios on show without repeats and returns how many places were filled, never more
// than max. Those shown directly by a viewer get salta 0, those merely seen through another get 1.
// It also sets the seen flags on the scenarios themselves.
int32_t GestorVisores::LlenaVisibles(GestorEscenarios& gestor, EscenarioVisible* huecos, int32_t max) {
    int32_t n = 0;
    auto Lista = [&](const Visor* v) {
        if (!v || !v->padre || v->IsCiego()) return;
        Escenario* e = gestor.GetEscenario(v->escenario);
        if (!e) return;
        // Gives the position in the list, or n when the scenario is absent; the callers compare
        // against n.
        auto busca = [&](const Escenario* x) {
            int32_t k = 0;
            while (k < n && huecos[k].escenario != x) k++;
            return k;
        };
        if (const int32_t k = busca(e); k < n) {
            // An earlier viewer may have listed it as seen through; being shown directly takes
            // precedence.
            huecos[k].salta = 0;
        } else {
            if (n < max) huecos[n++] = {e, 0};
            // The scenarios its scene shows through it: listed as seen through, unless the turn lies
            // in the link's arc.
            const uint32_t c = v->vista ? v->vista->giro : 0u;
            for (const EscenarioAdicional& a : e->adicionales) {
                const RestriccionVista* r = a.restriccion.get();
                if (r && r->angulosFijados && DentroDeArco(c, r->angulo0, r->angulo1)) continue;
                Escenario* x = gestor.GetEscenario(a.escenario);
                if (!x) continue;
                if (busca(x) == n && n < max) huecos[n++] = {x, 1};
                // Set whether the scenario was added just now, was already listed or found the
                // list full.
                x->estadoGraficos[Escenario::GR_VISTO] = 1;
                x->estadoGraficos[Escenario::GR_VISTO2] = 1;
            }
        }
        e->estadoGraficos[Escenario::GR_VISTO] = 1;
        e->estadoGraficos[Escenario::GR_VISTO2] = 1;
        // One bit per viewpoint, gathered over the viewers: viewpoint 3 adds the value 8. The
        // range test matters because shifting a 32-bit value by 32 or more, or by a negative
        // amount, is undefined.
        if (e->tipo == Escenario::TIPO_2D && v->puntoVista >= 0 && v->puntoVista < 32)
            e->mascaraVolumenes |= 1u << v->puntoVista;
    };
    // The dramatic viewer goes last, so it is the first to miss out when the list fills up.
    for (const std::unique_ptr<Visor>& v : visores) Lista(v.get());
    Lista(dramatico.get());
    return n;
}

// Picks viewers by the same test as LlenaVisibles, but leaves the marking to the scenario manager,
// which is given the tilt of each view, or 0 when there is none.
void GestorVisores::MarcaMostrados(const GestorEscenarios& gestor, std::vector<uint8_t>& marcas) {
    auto Marca = [&](const Visor* v) {
        if (!v || !v->padre || v->IsCiego()) return;
        gestor.MarcaEscenariosVisor(v->escenario, v->vista ? v->vista->inclinacion : 0u, marcas);
    };
    for (const std::unique_ptr<Visor>& v : visores) Marca(v.get());
    Marca(dramatico.get());
}

// Listener 0 follows the main viewer and listener 1 the dramatic one, the latter only while it is
// in the window tree.
void GestorVisores::ActualizaOyentes() {
    GestorSndFis* s = g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr;
    if (!s) return;
    auto Oyente = [s](int32_t i, const Visor* v, bool mostrado) {
        const GEVista* vista = v ? v->vista : nullptr;
        if (!mostrado || !vista || v->IsCiego()) {
            // A listener without a usable view is switched off explicitly, so that its previous
            // position does not stay in force.
            s->SetOyente(i, false, GEProyeccion{}, nullptr, 1.0f, -1);
            return;
        }
        // The part of the projected world the view shows.
        auto Entero = [](float f) { return int32_t(std::clamp(double(f), -2147483648.0, 2147483647.0)); };
        // Origin and size are both in projected world units: a view 640 pixels wide at an inverse
        // scale of 0.5 covers 320.
        const int32_t rect[4] = {Entero(vista->origen.x), Entero(vista->origen.y),
                                 Entero(float(vista->ancho) * vista->escalaInversa),
                                 Entero(float(vista->alto) * vista->escalaInversa)};
        s->SetOyente(i, true, vista->proyeccion, rect, vista->escala, v->escenario);
    };
    Oyente(0, principal, true);
    Oyente(1, dramatico.get(), dramatico && dramatico->padre);
}

bool GestorVisores::IsAccion(int32_t accion) const {
    // When this callback is set it answers alone and the input mapper is not consulted.
    if (accionActiva) return accionActiva(accion);
    ServiciosPantalla* s = GetServiciosPantalla();
    MapeadorInput* m = s ? s->GetMapeador() : nullptr;
    return m && m->IsAccionActiva(accion);
}

void GestorVisores::ScrollBordes(Visor* v, float velocidad) {
    if (!g_SupraInterfaz || !scrollBordes || bordesBloqueados || g_SupraInterfaz->GetPausaSentidos() ||
        g_SupraInterfaz->bloqueoCamara)
        return;
    const bool reproduce = g_GestorEventosInput && g_GestorEventosInput->GetEstadoReproductor2();
    // The pointer over the window, in screen pixels; a replay without it uses the recorded one,
    // and scrolls nothing while the recording had no pointer over the window.
    int32_t x = 0, y = 0;
    if (!PlataformaRatonEnVentana(x, y)) {
        if (!reproduce || !g_ReproductorInput || !g_ReproductorInput->GetPuntero(x, y)) return;
    }
    GEModoVideo modo;
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->GetModoVideo(modo);
    // With a width of 0 the right edge test would become x >= -2, and any pointer position would
    // scroll.
    if (modo.ancho <= 0) return;
    const uint32_t b = GetBordesScroll(x, y, modo.ancho, modo.alto);
    // Separate tests, not alternatives, so a corner scrolls in two directions at once.
    if (b & BORDE_IZQUIERDA) v->ScrollIzquierda(velocidad);
    if (b & BORDE_DERECHA) v->ScrollDerecha(velocidad);
    if (b & BORDE_ARRIBA) v->ScrollArriba(velocidad);
    if (b & BORDE_ABAJO) v->ScrollAbajo(velocidad);
}

// Null when there is no main viewer, when it is blind or while the camera is locked; both callers
// take null to mean no steering.
Visor* GestorVisores::GetVisorDirigible() const {
    Visor* p = principal;
    if (!p || p->IsCiego() || (g_SupraInterfaz && g_SupraInterfaz->bloqueoCamara)) return nullptr;
    return p;
}

void GestorVisores::Zoom(Visor* v, bool acerca, const VelocidadesVisor& vel) {
    if (acerca)
        v->AcercaZoom(vel.tipo);
    else
        v->AlejaZoom(vel.tipo);
}

// The direction comes from the event, the speed from the modifiers held at that moment. True is
// returned only when a zoom was applied, and zooming in wins if the event carries both actions.
bool GestorVisores::OnAccionesZoom(const EventoInput& e) {
    ServiciosPantalla* s = GetServiciosPantalla();
    const MapeadorInput* m = s ? s->GetMapeador() : nullptr;
    if (!m || e.tipo != EVT_ACCIONES) return false;
    const bool acerca = m->IsAccionEnEvento(ACC_ZOOM_IN, e);
    if (!acerca && !m->IsAccionEnEvento(ACC_ZOOM_OUT, e)) return false;
    Visor* p = GetVisorDirigible();
    if (!p) return false;
    Zoom(p, acerca, GetVelocidadesVisor(IsAccion(ACC_SCROLLYZOOM_RAPIDO), IsAccion(ACC_SCROLLYZOOM_LENTO)));
    return true;
}

// The order matters: drama first, then pending reopenings, then steering, and only then the
// viewers' own update, so that they work from the camera as steered in this tick.
void GestorVisores::Update() {
    const bool reproduce = g_GestorEventosInput && g_GestorEventosInput->GetEstadoReproductor2();
    // Live input needs the window to have the focus; a replay or a set callback steers without it.
    const bool dirigible = reproduce || PlataformaVentanaTieneFoco() || accionActiva;
    camarasCargadas = 0;
    for (std::unique_ptr<Visor>& v : visores)
        if (v) v->InicioTick();
    // Runs before the dramatic viewer is tested, because the drama manager may open or close that
    // viewer in its own update.
    if (drama) drama->Update();
    if (dramatico) dramatico->InicioTick();
    if (peticionRefresco) {
        for (std::unique_ptr<Visor>& v : visores)
            if (v) v->Reabre();
        if (dramatico) dramatico->Reabre();
        peticionRefresco = 0;
    }
    Visor* p = dirigible ? GetVisorDirigible() : nullptr;
    if (p) {
        const VelocidadesVisor vel =
            GetVelocidadesVisor(IsAccion(ACC_SCROLLYZOOM_RAPIDO), IsAccion(ACC_SCROLLYZOOM_LENTO));
        bool tecla = false;
        // Losing control of the camera blocks the scroll keys alone: tecla then stays false, so
        // the edges are still tried, and zoom is not affected.
        if (!g_SupraInterfaz || g_SupraInterfaz->GetControlCamara()) {
            if (IsAccion(ACC_SCROLL_LEFT)) p->ScrollIzquierda(vel.scroll), tecla = true;
            if (IsAccion(ACC_SCROLL_RIGHT)) p->ScrollDerecha(vel.scroll), tecla = true;
            if (IsAccion(ACC_SCROLL_UP)) p->ScrollArriba(vel.scroll), tecla = true;
            if (IsAccion(ACC_SCROLL_DOWN)) p->ScrollAbajo(vel.scroll), tecla = true;
        }
        if (tecla) {
            p->camaraTomada = 1;
        } else {
            p->camaraTomada = 0;
            // The edges count only when no scroll key is active, so the two do not add up in one
            // tick.
            ScrollBordes(p, vel.scroll);
        }
        if (IsAccion(ACC_ZOOM_IN)) {
            Zoom(p, true, vel);
        } else if (IsAccion(ACC_ZOOM_OUT)) {
            Zoom(p, false, vel);
        }
    }
    for (std::unique_ptr<Visor>& v : visores)
        if (v) v->Update();
    // A separate loop, so that no viewer finishes its tick before all six have been updated.
    for (std::unique_ptr<Visor>& v : visores)
        if (v) v->FinTick();
    if (dramatico) dramatico->FinTick();
    if (principal) {
        // Comes after the viewers have finished their tick, so the listeners get the cameras as
        // this tick leaves them.
        ActualizaOyentes();
        if (g_GestorEventosInput && g_GestorEventosInput->IsLogActivo() && principal->vista) {
            char linea[160];
            // The output is cut to the buffer's size, so a long scenario name shortens the line
            // and may drop its ending.
            std::snprintf(linea, sizeof linea, "Visor %5.2f %5.2f  Esc:  %s  Cam: %d  Ang:%5.1f\r\n",
                          double(principal->vista->origen.x), double(principal->vista->origen.y),
                          principal->GetNombreEscenario(), principal->puntoVista,
                          double(BinarioAGrados(principal->vista->giro)));
            g_GestorEventosInput->EscribeLog(linea);
        }
    }
}
