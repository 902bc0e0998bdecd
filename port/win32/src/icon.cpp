/*
 * Decodes PNG icon resources for the two toolkits, with iconSurface building on iconPixbuf so that
 * there is one decoder. LoadIconW only records where the bytes lie; decoding happens afresh at
 * each request for an image.
 */
#include "icon.h"

#include <SDL.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <map>

namespace win32port {

GdkPixbuf* iconPixbuf(HICON icon) {
    if (icon == nullptr)
        return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr)
        return nullptr;
    GdkPixbuf* image = nullptr;
    if (gdk_pixbuf_loader_write(loader, icon->png, icon->size, nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr))
        image = gdk_pixbuf_loader_get_pixbuf(loader);
    // The loader owns the image it returns, so a reference is taken before the loader is released;
    // otherwise the image would go with it.
    if (image != nullptr)
        g_object_ref(image);
    g_object_unref(loader);
    return image;
}

SDL_Surface* iconSurface(HICON icon) {
    GdkPixbuf* image = iconPixbuf(icon);
    if (image == nullptr)
        return nullptr;
    // Gives opaque images an alpha channel too, so each pixel has the four bytes that RGBA32 and
    // the copy below rely on. FALSE means no colour is made transparent.
    GdkPixbuf* rgba = gdk_pixbuf_add_alpha(image, FALSE, 0, 0, 0);
    g_object_unref(image);
    const int width = gdk_pixbuf_get_width(rgba);
    const int height = gdk_pixbuf_get_height(rgba);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
        const guchar* pixels = gdk_pixbuf_get_pixels(rgba);
        const int stride = gdk_pixbuf_get_rowstride(rgba);
        // Copied row by row because the two images may pad their rows differently.
        for (int y = 0; y < height; ++y)
            SDL_memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, pixels + y * stride,
                       width * 4);
    }
    g_object_unref(rgba);
    return surface;
}

} // namespace win32port

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    static std::map<HRSRC, HICON__> loaded; // one record per icon resource, for the process's life
    HRSRC found = FindResourceW(instance, name, RT_GROUP_ICON);
    if (found == nullptr)
        return nullptr;
    // Loading the same resource again returns the same handle. Map entries do not move when others
    // are added, so their addresses can serve as handles.
    auto [entry, inserted] = loaded.try_emplace(found);
    if (inserted)
        entry->second = {static_cast<const unsigned char*>(LockResource(LoadResource(instance, found))),
                         SizeofResource(instance, found)};
    return &entry->second;
}
