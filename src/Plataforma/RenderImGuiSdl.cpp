// Dear ImGui's draw lists drawn with SDL_Renderer.
#include "Plataforma/RenderImGuiSdl.h"

#include <SDL.h>
#include <imgui.h>

#include <cstddef>

namespace {

// Draws Dear ImGui's draw data through an SDL_Renderer. RenderImGuiSdlInicia uploads the font
// atlas as a texture and keeps it with the renderer; RenderImGuiSdlDibuja walks the command lists,
// clips each command and submits its indexed triangles; RenderImGuiSdlTermina lets the texture go.
// Starting needs a current ImGui context, and ending must come before the renderer is destroyed,
// because SDL destroys a renderer's textures with it.
SDL_Renderer* g_imRender = nullptr;
SDL_Texture* g_imFuente = nullptr;

} // namespace

bool RenderImGuiSdlInicia(SDL_Renderer* r) {
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixeles = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixeles, &w, &h);
    if (!pixeles || w <= 0 || h <= 0) return false;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return false;
    // The pitch is in bytes, four per pixel: an atlas 512 pixels wide has rows of 2048 bytes.
    if (SDL_UpdateTexture(t, nullptr, pixeles, w * 4) != 0) {
        SDL_DestroyTexture(t);
        return false;
    }
    // The shape of a glyph is in the atlas's alpha, so without blending the letters would come out
    // as solid boxes.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    g_imRender = r;
    g_imFuente = t;
    io.Fonts->SetTexID(static_cast<ImTextureID>(t));
    io.BackendRendererName = "kstv2_sdlrenderer";
    // Lets ImGui build lists with more vertices than a 16-bit index can reach; in return the
    // drawing code must honour VtxOffset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    return true;
}

void RenderImGuiSdlTermina() {
    // ImGui's context may already be gone at shutdown, and GetIO needs one.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
    if (g_imFuente) SDL_DestroyTexture(g_imFuente);
    g_imFuente = nullptr;
    g_imRender = nullptr;
}

int RenderImGuiSdlDibuja(ImDrawData* datos) {
    if (!g_imRender || !datos) return 0;
    const float ex = datos->FramebufferScale.x, ey = datos->FramebufferScale.y;
    // A display of 1280x720 at scale 2 gives 2560x1440 pixels; a minimised window can give zero,
    // and then nothing is drawn.
    const int anchoFb = int(datos->DisplaySize.x * ex), altoFb = int(datos->DisplaySize.y * ey);
    if (anchoFb <= 0 || altoFb <= 0) return 0;

    SDL_Rect clipPrevio;
    // The caller's clip state is saved here, because each command below replaces it.
    const bool habiaClip = SDL_RenderIsClipEnabled(g_imRender);
    SDL_RenderGetClipRect(g_imRender, &clipPrevio);
    SDL_RenderSetViewport(g_imRender, nullptr);

    int triangulos = 0;
    const ImVec2 origen = datos->DisplayPos;
    for (int n = 0; n < datos->CmdListsCount; ++n) {
        const ImDrawList* lista = datos->CmdLists[n];
        const ImDrawVert* vertices = lista->VtxBuffer.Data;
        const ImDrawIdx* indices = lista->IdxBuffer.Data;
        for (int c = 0; c < lista->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = lista->CmdBuffer[c];
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value and not a real function, so
                // calling it would crash.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(lista, &cmd);
                continue;
            }
            // The clip rectangle in framebuffer pixels, cut to the framebuffer.
            float x0 = (cmd.ClipRect.x - origen.x) * ex, y0 = (cmd.ClipRect.y - origen.y) * ey;
            // ClipRect holds two corners, not a size: with origin 100 and scale 2, a right edge of
            // 300 becomes (300 - 100) * 2 = 400.
            float x1 = (cmd.ClipRect.z - origen.x) * ex, y1 = (cmd.ClipRect.w - origen.y) * ey;
            if (x0 < 0) x0 = 0;
            if (y0 < 0) y0 = 0;
            if (x1 > float(anchoFb)) x1 = float(anchoFb);
            if (y1 > float(altoFb)) y1 = float(altoFb);
            if (x1 <= x0 || y1 <= y0) continue;
            const SDL_Rect r = {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
            SDL_RenderSetClipRect(g_imRender, &r);

            // The command's indices count from VtxOffset, so the base moves and the count shrinks:
            // 1000 vertices with an offset of 600 leave 400.
            const ImDrawVert* v = vertices + cmd.VtxOffset;
            const int numVertices = lista->VtxBuffer.Size - int(cmd.VtxOffset);
            const float* xy =
                reinterpret_cast<const float*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, pos));
            const float* uv =
                reinterpret_cast<const float*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, uv));
            const SDL_Color* color =
                reinterpret_cast<const SDL_Color*>(reinterpret_cast<const char*>(v) + offsetof(ImDrawVert, col));
            SDL_Texture* t = static_cast<SDL_Texture*>(cmd.GetTexID());
            if (SDL_RenderGeometryRaw(g_imRender, t, xy, int(sizeof(ImDrawVert)), color, int(sizeof(ImDrawVert)), uv,
                                      int(sizeof(ImDrawVert)), numVertices, indices + cmd.IdxOffset, int(cmd.ElemCount),
                                      int(sizeof(ImDrawIdx))) == 0)
                triangulos += int(cmd.ElemCount / 3);
        }
    }
    // A null rectangle turns clipping off again when the caller had none.
    SDL_RenderSetClipRect(g_imRender, habiaClip ? &clipPrevio : nullptr);
    return triangulos;
}
