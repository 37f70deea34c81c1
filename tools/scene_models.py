#!/usr/bin/env python3
# Adds the low-poly models (MeshRenderer children) and render components to the scene and templates.
# Re-runnable: it first strips what an earlier run added (children named m_* / wheel_*, and render
# component kinds), then adds them again. Each file is loaded, changed and written at once.
import json, math, sys
ROOT = __import__('os').path.join(__import__('os').path.dirname(__import__('os').path.abspath(__file__)), '..', 'assets')
RENDER_KINDS = {'MeshRenderer', 'Camera', 'Light', 'TrailRenderer', 'ParticleSystem', 'SpriteRenderer', 'PostProcessVolume'}

def r(v):
    return [round(x, 4) for x in v]

def mesh(name, prim, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, color=None, emissive=None, unlit=False,
         shadows=True, blend=None, children=None):
    t = {'position': r(pos)}
    if rot: t['rotation'] = r(rot)
    if scale != (1, 1, 1): t['scale'] = r(scale)
    c = {'kind': 'MeshRenderer', 'primitive': prim}
    if color: c['color'] = r(color)
    if emissive: c['emissive'] = r(emissive)
    if unlit: c['unlit'] = True
    if not shadows: c['castShadows'] = False
    if blend: c['blend'] = blend
    n = {'name': name, 'transform': t, 'components': [c]}
    if children: n['children'] = children
    return n

def node(name, pos=(0, 0, 0), rot=None, children=()):
    t = {'position': r(pos)}
    if rot: t['rotation'] = r(rot)
    return {'name': name, 'transform': t, 'children': list(children)}

def strip(n):
    n['components'] = [c for c in n.get('components', []) if c['kind'] not in RENDER_KINDS]
    if not n['components']: del n['components']
    kids = [c for c in n.get('children', []) if not (c['name'].startswith('m_') or c['name'].startswith('wheel_'))]
    for k in kids: strip(k)
    if 'children' in n:
        n['children'] = kids
        if not kids: del n['children']

def find(n, path):
    for part in path.split('/'):
        n = next(c for c in n.get('children', []) if c['name'] == part)
    return n

def add(n, *children):
    n.setdefault('children', [])
    n['children'][0:0] = list(children)  # models first: code that looks children up by name is unaffected

def comp(n, c):
    n.setdefault('components', []).append(c)

def edit(path, fn):
    f = f'{ROOT}/{path}'
    d = json.load(open(f, encoding='utf-8'))
    fn(d)
    with open(f, 'w', encoding='utf-8') as out:
        out.write(json.dumps(d, indent=1, ensure_ascii=False) + '\n')

# --- palette: sunny and clean
OLIVE = (0.40, 0.50, 0.24); OLIVE_D = (0.30, 0.38, 0.18); TRACK = (0.16, 0.16, 0.15); STEEL = (0.24, 0.25, 0.27)
WHEEL = (0.2, 0.21, 0.18); HUB = (0.42, 0.45, 0.34)
EN = (0.58, 0.52, 0.42); EN_D = (0.40, 0.36, 0.30); RUST = (0.62, 0.22, 0.14)
CONCRETE = (0.70, 0.68, 0.62); CONCRETE_D = (0.55, 0.53, 0.48)
ZERO = (0.78, 0.80, 0.72); ZERO_D = (0.36, 0.38, 0.34); RED = (0.80, 0.12, 0.10); GLASS = (0.35, 0.50, 0.62)
GRASS = (0.53, 0.73, 0.34); ROAD = (0.47, 0.46, 0.46); LINE = (0.96, 0.95, 0.88); SHOULDER = (0.80, 0.70, 0.50)
TRUNK = (0.45, 0.30, 0.18); LEAF = (0.25, 0.55, 0.25); LEAF2 = (0.35, 0.62, 0.28); ROCK = (0.62, 0.60, 0.56)

def mg_model(color=STEEL, dy=0.0, dz=0.0):
    return [mesh('m_mg_body', 'Box', (0, 0.08 + dy, 0.05 + dz), (0.2, 0.2, 0.5), color=color),
            mesh('m_mg_barrel', 'Cylinder', (0, 0.08 + dy, 0.5 + dz), (0.07, 0.3, 0.07), rot=(90, 0, 0), color=TRACK)]

# The tank's machine guns are placed by code at points level with the hull (0.58 up, just ahead of
# the turret): their models and muzzles sit this much higher and further back, on the turret roof's
# front edge, where the camera behind the tank sees them.
TANK_MG_RAISE, TANK_MG_BACK = 1.42, -0.35

# --- the player's tank
def tank(scene):
    player = next(o for o in scene['objects'] if o['name'] == 'Player')
    strip(player)
    body = find(player, 'TankFree_Green')
    parts = [
        mesh('m_hull', 'Box', (0, 0.55, 0), (2.1, 0.62, 3.9), color=OLIVE),
        mesh('m_glacis', 'Box', (0, 0.5, 2.05), (2.0, 0.45, 0.6), rot=(40, 0, 0), color=OLIVE),
        mesh('m_rear', 'Box', (0, 0.62, -2.0), (1.9, 0.5, 0.25), color=OLIVE_D),
        mesh('m_track_l', 'Box', (-1.2, 0.3, 0), (0.55, 0.6, 4.3), color=TRACK),
        mesh('m_track_r', 'Box', (1.2, 0.3, 0), (0.55, 0.6, 4.3), color=TRACK),
        mesh('m_fender_l', 'Box', (-1.2, 0.64, 0), (0.66, 0.08, 4.4), color=OLIVE_D),
        mesh('m_fender_r', 'Box', (1.2, 0.64, 0), (0.66, 0.08, 4.4), color=OLIVE_D),
    ]
    wheels = []
    i = 0
    for side in (-1, 1):
        for z in (-1.6, -0.8, 0.0, 0.8, 1.6):
            i += 1
            # Road wheels outside the track, each a pivot node turning about its own x (the axle).
            wheels.append(node(f'wheel_{i}', (side * 1.5, 0.32, z), children=[
                mesh('m_rim', 'Cylinder', (0, 0, 0), (0.58, 0.09, 0.58), rot=(0, 0, 90), color=WHEEL),
                mesh('m_hub', 'Cylinder', (side * 0.09, 0, 0), (0.26, 0.02, 0.26), rot=(0, 0, 90), color=HUB),
                mesh('m_spoke', 'Box', (side * 0.1, 0, 0), (0.02, 0.46, 0.07), color=HUB)]))
    add(body, *parts, *wheels)
    turret = find(body, 'Turret')
    add(turret,
        mesh('m_turret', 'Box', (0, -0.15, 0), (1.6, 0.72, 2.0), color=OLIVE),
        mesh('m_turret_back', 'Box', (0, -0.1, -1.15), (1.3, 0.55, 0.4), color=OLIVE_D),
        mesh('m_hatch', 'Cylinder', (0.35, 0.24, -0.35), (0.55, 0.05, 0.55), color=OLIVE_D),
        mesh('m_star', 'Cylinder', (-0.81, -0.1, 0.1), (0.45, 0.01, 0.45), rot=(0, 0, 90), color=(0.95, 0.85, 0.3)))
    updown = find(turret, 'mesh/upandDown')
    add(updown, mesh('m_mantlet', 'Box', (0, -0.05, 0.5), (0.7, 0.5, 0.35), color=OLIVE_D))
    canon = find(updown, 'TankFree_Canon')
    add(canon,
        mesh('m_barrel', 'Cylinder', (0, 0, 1.2), (0.22, 1.2, 0.22), rot=(90, 0, 0), color=OLIVE_D),
        mesh('m_muzzle', 'Cylinder', (0, 0, 2.45), (0.34, 0.16, 0.34), rot=(90, 0, 0), color=STEEL))
    for g, pos in (('MG_r', (0.0, 0.58, 0.926)), ('MG_l', (-0.62, 0.58, 0.926))):
        gun = find(player, g)
        gun['transform']['position'] = r(pos)  # where the code puts it when a game starts
        find(gun, 'shoot_pos')['transform'] = {'position': r((0, TANK_MG_RAISE + 0.08, 0.9 + TANK_MG_BACK))}
        add(gun, mesh('m_mg_mount', 'Box', (0, TANK_MG_RAISE - 0.06, 0.05 + TANK_MG_BACK), (0.14, 0.12, 0.2), color=OLIVE_D),
            *mg_model(dy=TANK_MG_RAISE, dz=TANK_MG_BACK))

def camera_and_sun(scene):
    cam = find(next(o for o in scene['objects'] if o['name'] == 'CamRoot'), 'Cam/Main Camera')
    strip(cam)
    comp(cam, {'kind': 'Camera', 'fieldOfView': 60, 'nearClipPlane': 0.3, 'farClipPlane': 400})
    comp(cam, {'kind': 'PostProcessVolume', 'vignetteIntensity': 0})
    scene['objects'] = [o for o in scene['objects'] if o['name'] != 'Sun']
    scene['objects'].append({'name': 'Sun', 'transform': {'position': [0, 30, 0], 'rotation': [52, -28, 0]},
                             'components': [{'kind': 'Light', 'color': [1.0, 0.96, 0.86], 'intensity': 0.9,
                                             'shadows': True, 'shadowStrength': 0.55,
                                             'ambient': [0.50, 0.54, 0.62]}]})

# --- the floor tiles: a road with lane markings on grass, trees and rocks along the sides
TILE_SX, TILE_SZ = 60.0, 200.0
def onfloor(name, prim, wpos, wscale, **kw):
    # Floor tiles are scaled (60, 1, 200): positions and scales below them are in tile units.
    sx, sy, sz = wscale
    if prim == 'Plane': sx, sz = sx / 10, sz / 10
    return mesh(name, prim, (wpos[0] / TILE_SX, wpos[1], wpos[2] / TILE_SZ), (sx / TILE_SX, sy, sz / TILE_SZ), **kw)

def floor(tile, index):
    strip(tile)
    parts = [onfloor('m_ground', 'Plane', (0, 0, 0), (TILE_SX, 1, TILE_SZ), color=GRASS, shadows=False),
             onfloor('m_shoulder', 'Box', (0, 0.01, 0), (17.0, 0.02, TILE_SZ), color=SHOULDER, shadows=False),
             onfloor('m_road', 'Box', (0, 0.02, 0), (14.0, 0.02, TILE_SZ), color=ROAD, shadows=False),
             onfloor('m_edge_l', 'Box', (-6.5, 0.035, 0), (0.3, 0.01, TILE_SZ), color=LINE, shadows=False),
             onfloor('m_edge_r', 'Box', (6.5, 0.035, 0), (0.3, 0.01, TILE_SZ), color=LINE, shadows=False)]
    for k in range(20):  # dashes every 10 m
        z = -95 + k * 10
        for x in (-2.2, 2.2):
            parts.append(onfloor(f'm_dash_{k}_{"l" if x < 0 else "r"}', 'Box', (x, 0.035, z), (0.25, 0.01, 4.0),
                                 color=LINE, shadows=False))
    # Trees and rocks: a fixed scatter, different on each tile.
    seed = 12345 + index * 777
    def rnd():
        nonlocal seed
        seed = (seed * 1103515245 + 12345) & 0x7fffffff
        return seed / 0x7fffffff
    for k in range(14):
        side = -1 if k % 2 == 0 else 1
        x = side * (12 + rnd() * 14)
        z = -95 + k * 14 + rnd() * 8
        if rnd() < 0.7:
            h = 2.2 + rnd() * 1.6
            leaf = LEAF if rnd() < 0.5 else LEAF2
            parts.append(onfloor(f'm_trunk_{k}', 'Cylinder', (x, 0.6, z), (0.35, 0.6, 0.35), color=TRUNK))
            parts.append(onfloor(f'm_crown_{k}', 'Cone', (x, 1.2 + h / 2, z), (2.4, h, 2.4), color=leaf))
        else:
            s = 0.8 + rnd() * 1.2
            parts.append(onfloor(f'm_rock_{k}', 'Sphere', (x, s * 0.25, z), (s * 1.6, s * 0.9, s * 1.3), color=ROCK))
    add(tile, *parts)

def scene_edit(scene):
    tank(scene)
    camera_and_sun(scene)
    floors = next(o for o in scene['objects'] if o['name'] == 'Floors')
    floor(find(floors, 'Floor_1'), 1)
    floor(find(floors, 'Floor_2'), 2)

# --- enemies
def at_gun_head(n, scale=1.0):
    # The turning part of an anti-tank gun: shield and rocket tube, under its AT_rocket node.
    s = scale
    add(n,
        mesh('m_shield', 'Box', (0, 0.05 * s, 0.55 * s), (1.7 * s, 0.9 * s, 0.1 * s), rot=(-12, 0, 0), color=EN),
        mesh('m_tube', 'Cylinder', (0, 0.2 * s, 0.45 * s), (0.32 * s, 0.85 * s, 0.32 * s), rot=(90, 0, 0), color=EN_D),
        mesh('m_tube_ring', 'Cylinder', (0, 0.2 * s, 1.25 * s), (0.42 * s, 0.08 * s, 0.42 * s), rot=(90, 0, 0), color=RUST),
        mesh('m_breech', 'Box', (0, 0.15 * s, -0.5 * s), (0.5 * s, 0.5 * s, 0.6 * s), color=EN_D))

def at_gun(d):
    strip(d)
    add(d,
        mesh('m_base', 'Cylinder', (0, 0.12, 0), (1.5, 0.12, 1.5), color=EN_D),
        mesh('m_leg_l', 'Box', (-0.55, 0.12, -1.0), (0.2, 0.18, 1.8), rot=(0, -22, 0), color=EN_D),
        mesh('m_leg_r', 'Box', (0.55, 0.12, -1.0), (0.2, 0.18, 1.8), rot=(0, 22, 0), color=EN_D),
        mesh('m_wheel_l', 'Cylinder', (-1.0, 0.45, 0.1), (0.9, 0.1, 0.9), rot=(0, 0, 90), color=TRACK),
        mesh('m_wheel_r', 'Cylinder', (1.0, 0.45, 0.1), (0.9, 0.1, 0.9), rot=(0, 0, 90), color=TRACK),
        mesh('m_post', 'Cylinder', (0, 0.55, 0), (0.35, 0.35, 0.35), color=STEEL))
    at_gun_head(find(d, 'AT_rocket'))

def bunker(d):
    strip(d)
    # The bunker rises by 1 on every spawn: its model reaches 1 below its origin, down to the ground.
    add(d,
        mesh('m_body', 'Box', (0, 0.2, 0), (5.0, 2.4, 4.0), color=CONCRETE),
        mesh('m_roof', 'Box', (0, 1.55, 0), (5.5, 0.3, 4.5), color=CONCRETE_D),
        mesh('m_slit', 'Box', (0, 0.45, 2.0), (3.2, 0.35, 0.06), color=(0.08, 0.08, 0.08), unlit=True),
        mesh('m_sandbag_l', 'Cylinder', (-1.9, -0.7, 2.4), (1.2, 0.3, 0.6), rot=(0, 0, 90), color=SHOULDER),
        mesh('m_sandbag_r', 'Cylinder', (1.9, -0.7, 2.4), (1.2, 0.3, 0.6), rot=(0, 0, 90), color=SHOULDER),
        mesh('m_flag_pole', 'Cylinder', (-2.2, 2.6, -1.6), (0.08, 1.0, 0.08), color=STEEL),
        mesh('m_flag', 'Box', (-1.75, 3.25, -1.6), (0.9, 0.55, 0.04), color=RUST))
    for side in ('en_AT_s_R', 'en_AT_s_L'):
        g = find(d, side)
        add(g, mesh('m_mount', 'Box', (0, -0.25, 0), (0.9, 1.5, 0.9), color=CONCRETE_D))
        at_gun_head(find(g, 'AT_rocket'), 0.6)
    add(find(d, 'MG'), mesh('m_mg_mount', 'Box', (0, -0.05, 0), (0.5, 0.25, 0.5), color=CONCRETE_D), *mg_model())

def barrier(d):
    strip(d)
    beams = []
    for k, yaw in enumerate((0, 120, 240)):
        # Three beams at right angles to each other, each rising 35.26° from the ground.
        beams.append(mesh(f'm_beam_{k + 1}', 'Box', (0, 0, 0), (0.24, 0.24, 2.7), rot=(-35.26, yaw, 0), color=(0.30, 0.28, 0.27)))
    add(d, node('m_hedgehog', (0, 0.8, 0), children=beams))

def fighter(d):
    strip(d)
    m = find(d, 'mesh')
    add(m,
        mesh('m_fuselage', 'Cylinder', (0, 0, 0), (1.0, 3.1, 1.0), rot=(90, 0, 0), color=ZERO),
        mesh('m_nose', 'Cylinder', (0, 0, 3.0), (1.1, 0.3, 1.1), rot=(90, 0, 0), color=ZERO_D),
        mesh('m_tailcone', 'Cone', (0, 0.05, -3.6), (0.8, 1.2, 0.6), rot=(-90, 0, 0), color=ZERO),
        mesh('m_cockpit', 'Sphere', (0, 0.45, 0.3), (0.7, 0.55, 1.5), color=GLASS),
        mesh('m_wing', 'Box', (0, -0.25, 0.7), (9.0, 0.14, 1.7), color=ZERO),
        mesh('m_roundel_l', 'Cylinder', (-3.1, -0.17, 0.7), (0.9, 0.01, 0.9), color=RED),
        mesh('m_roundel_r', 'Cylinder', (3.1, -0.17, 0.7), (0.9, 0.01, 0.9), color=RED),
        mesh('m_stabiliser', 'Box', (0, 0.05, -3.3), (3.2, 0.1, 0.9), color=ZERO),
        mesh('m_fin', 'Box', (0, 0.65, -3.4), (0.12, 1.2, 1.0), color=ZERO),
        mesh('m_gear_l', 'Box', (-1.3, -0.6, 1.0), (0.12, 0.6, 0.12), color=ZERO_D),
        mesh('m_gear_r', 'Box', (1.3, -0.6, 1.0), (0.12, 0.6, 0.12), color=ZERO_D))
    # The propeller spins about its own x axis, which its node turns along the nose.
    add(find(m, 'LightPlane_FrontPropeller'),
        mesh('m_spinner', 'Cone', (0.2, 0, 0), (0.45, 0.5, 0.45), rot=(0, 0, -90), color=ZERO_D),
        mesh('m_blade_1', 'Box', (0.05, 0, 0), (0.05, 2.6, 0.16), color=TRACK),
        mesh('m_blade_2', 'Box', (0.05, 0, 0), (0.05, 0.16, 2.6), color=TRACK))
    for g in ('mesh/MG_L', 'mesh/MG_R'):
        add(find(d, g), mesh('m_mg_barrel', 'Cylinder', (0, 0, 0.2), (0.08, 0.35, 0.08), rot=(90, 0, 0), color=TRACK))

def station(d):
    strip(d)
    add(d,
        mesh('m_pad', 'Box', (0, 0.06, 0), (8.0, 0.12, 3.0), color=(0.30, 0.78, 0.45), emissive=(0.05, 0.2, 0.08)),
        mesh('m_stripe', 'Box', (0, 0.13, 0), (7.0, 0.02, 0.4), color=(0.95, 0.9, 0.4), unlit=True),
        mesh('m_pillar_l', 'Box', (-3.8, 2.5, 0), (0.45, 5.0, 0.45), color=(0.95, 0.75, 0.2)),
        mesh('m_pillar_r', 'Box', (3.8, 2.5, 0), (0.45, 5.0, 0.45), color=(0.95, 0.75, 0.2)),
        mesh('m_beam', 'Box', (0, 5.1, 0), (8.2, 0.4, 0.55), color=(0.95, 0.75, 0.2)),
        mesh('m_lamp_l', 'Sphere', (-3.8, 5.45, 0), (0.45, 0.45, 0.45), color=(0.4, 1.0, 0.5), emissive=(0.3, 0.8, 0.4)),
        mesh('m_lamp_r', 'Sphere', (3.8, 5.45, 0), (0.45, 0.45, 0.45), color=(0.4, 1.0, 0.5), emissive=(0.3, 0.8, 0.4)))
    comp(find(d, 'ico_upgrade'), {'kind': 'SpriteRenderer', 'sprite': 'UI/ico_upgrade', 'size': [2.6, 2.6]})

# --- shots: a small glowing body and a trail
def shot(d, body, trail):
    strip(d)
    add(d, body)
    comp(find(d, 'trail'), dict({'kind': 'TrailRenderer'}, **trail))

def effects(path, root_ps, kids=()):
    def fn(d):
        strip(d)
        d['components'] = [c for c in d.get('components', []) if c['kind'] not in RENDER_KINDS] + [dict({'kind': 'ParticleSystem'}, **root_ps)]
        add(d, *[{'name': n, 'transform': {'position': [0, 0, 0], 'rotation': rot},
                  'components': [dict({'kind': 'ParticleSystem', 'destroyWhenDone': False}, **ps)]} for n, rot, ps in kids])
    edit(path, fn)

edit('scenes/main.json', scene_edit)
edit('resources/Prefab/en_ATGUN.json', at_gun)
edit('resources/Prefab/en_Bunker.json', bunker)
edit('resources/Prefab/en_Anti-tank_barrier.json', barrier)
edit('resources/Prefab/en_ZeroFighter.json', fighter)
edit('resources/Prefab/UpgradeStation.json', station)
edit('resources/Prefab/CannonBall.json', lambda d: shot(d,
     mesh('m_shell', 'Sphere', (0, 0, 0), (0.32, 0.32, 0.75), color=(1.0, 0.8, 0.35), emissive=(1.0, 0.55, 0.15), unlit=True, shadows=False),
     {'time': 0.3, 'width': 0.35, 'endWidthScale': 0.3, 'color': [1.0, 0.7, 0.3, 1.0], 'minVertexDistance': 0.3}))
edit('resources/Prefab/Bullet_player.json', lambda d: shot(d,
     mesh('m_bullet', 'Sphere', (0, 0, 0), (0.14, 0.14, 0.45), color=(1.0, 0.95, 0.5), emissive=(1.0, 0.8, 0.3), unlit=True, shadows=False),
     {'time': 0.12, 'width': 0.12, 'endWidthScale': 0.4, 'color': [1.0, 0.9, 0.45, 1.0], 'minVertexDistance': 0.2}))
edit('resources/Prefab/Bullet_enemy.json', lambda d: shot(d,
     mesh('m_bullet', 'Sphere', (0, 0, 0), (0.16, 0.16, 0.45), color=(1.0, 0.45, 0.35), emissive=(1.0, 0.3, 0.2), unlit=True, shadows=False),
     {'time': 0.12, 'width': 0.14, 'endWidthScale': 0.4, 'color': [1.0, 0.4, 0.3, 1.0], 'minVertexDistance': 0.2}))
edit('resources/Prefab/AT_rocket.json', lambda d: shot(d,
     node('m_rocket', children=[
         mesh('m_body', 'Cylinder', (0, 0, 0), (0.22, 0.45, 0.22), rot=(90, 0, 0), color=(0.35, 0.38, 0.3)),
         mesh('m_tip', 'Cone', (0, 0, 0.6), (0.22, 0.3, 0.22), rot=(90, 0, 0), color=RUST),
         mesh('m_fins', 'Box', (0, 0, -0.4), (0.5, 0.04, 0.2), color=(0.3, 0.3, 0.3)),
         mesh('m_flame', 'Sphere', (0, 0, -0.55), (0.2, 0.2, 0.35), color=(1.0, 0.7, 0.3), emissive=(1.0, 0.6, 0.2), unlit=True, shadows=False)]),
     {'time': 0.6, 'width': 0.4, 'endWidthScale': 2.0, 'color': [1.0, 1.0, 1.0, 0.8], 'minVertexDistance': 0.3,
      'material': 'Material/Trail_rocket'}))
effects('resources/Prefab/VFX/BigExplosionEffect.json', {'preset': 'Particle/Smoke', 'sizeScale': 1.8},
        [('m_fire', [0, 0, 0], {'preset': 'Particle/Explosion', 'sizeScale': 2.0, 'countScale': 1.5}),
         ('m_sparks', [-90, 0, 0], {'preset': 'Particle/Sparks', 'sizeScale': 1.5})])
effects('resources/Prefab/VFX/SmallExplosionEffect.json', {'preset': 'Particle/Smoke', 'sizeScale': 1.1},
        [('m_fire', [0, 0, 0], {'preset': 'Particle/Explosion', 'sizeScale': 1.2})])
effects('resources/Prefab/VFX/BulletImpactMetalEffect.json', {'preset': 'Particle/Sparks', 'sizeScale': 0.8, 'countScale': 0.6})
effects('resources/Prefab/VFX/BulletImpactStoneEffect.json', {'preset': 'Particle/Smoke', 'sizeScale': 0.35, 'countScale': 0.5},
        [('m_chips', [0, 0, 0], {'preset': 'Particle/Sparks', 'sizeScale': 0.6, 'countScale': 0.4})])
print('ok')
