# Sourced by the crawl benchmarks: serves a folder with nginx on 127.0.0.1.
#
# serve_site WORK ROOT PAGE: starts nginx in the background as the current user, with everything
# it writes under WORK/nginx (its access log, one line a request, is WORK/nginx/access.log), and
# waits until PAGE answers. Sets site (http://127.0.0.1:PORT) and nginx_pid; stop_site stops it.
serve_site() {
  local work=$1 root=$2 page=$3
  local port user_line=
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
  mkdir -p "$work/nginx"
  [[ $(id -u) -eq 0 ]] && user_line="user $(id -un) $(id -gn);"
  cat >"$work/nginx/nginx.conf" <<EOF
$user_line
daemon off;
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 1024; }
http {
  access_log $work/nginx/access.log;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  types { text/html html; image/jpeg jpg; image/png png; image/gif gif; }
  default_type application/octet-stream;
  keepalive_requests 100000;
  # The pages are written in the same second and many have the same size, so nginx would give
  # them the same ETag, and wget2 skips a page whose ETag it has seen.
  etag off;
  server {
    listen 127.0.0.1:$port;
    root $root;
  }
}
EOF
  nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
  nginx_pid=$!
  site=http://127.0.0.1:$port
  for _ in $(seq 50); do
    curl -sf -o /dev/null "$site/$page" && return 0
    kill -0 "$nginx_pid" 2>/dev/null || { cat "$work/nginx/error.log" >&2; return 1; }
    sleep 0.1
  done
  echo "nginx does not answer on $site" >&2
  return 1
}

stop_site() {
  if [[ -n ${nginx_pid:-} ]]; then
    kill "$nginx_pid" 2>/dev/null || true
    wait "$nginx_pid" 2>/dev/null || true
    nginx_pid=
  fi
}
